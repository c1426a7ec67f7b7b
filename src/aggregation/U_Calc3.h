#pragma once
// TCalc3: the computation module of the net-assets statements; created once at
// start and never shown.

class TCalc3 {
 public:
  // Registers the module (only one may exist at a time).
  TCalc3();
  ~TCalc3();
  TCalc3(const TCalc3&) = delete;
  TCalc3& operator=(const TCalc3&) = delete;
};

// The module created at start; aborts when there is none.
TCalc3& calc3();
bool hasCalc3();
