/*
 * Stands in for a widgets::FieldLink whose value lives in a string, so binding tests can set the
 * value, make writes fail, count the writes, and simulate outside changes through load.
 */
#pragma once
// A column held in memory for binding tests.

#include "widgets/FieldLink.h"

class FakeFieldLink : public widgets::FieldLink {
 public:
  explicit FakeFieldLink(QString value = QString(), int width = 0)
      : value_(std::move(value)), width_(width) {}
  QString text() const override { return value_; }
  bool setText(const QString& value) override {
    // The count goes up before the failure check, so refused writes are counted too.
    ++writes;
    if (failWrites) return false;
    value_ = value;
    return true;
  }
  bool isEditing() const override { return editing; }
  void edit() override { editing = true; }
  int byteWidth() const override { return width_; }
  // The record changed from outside.
  void load(const QString& value) {
    value_ = value;
    emit changed();
  }

  bool editing = false;
  bool failWrites = false;
  int writes = 0;

 private:
  QString value_;
  int width_;
};
