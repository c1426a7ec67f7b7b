#pragma once
// Pieces every print form uses: options that keep their place while hidden
// and an option shown only with the second choice of another. (The numbers of
// the size boxes and the row bands they give are the print modules':
// printcommon/PrintParts.h.)

#include <initializer_list>

class QWidget;

namespace widgets {

class RadioGroup;

// A print form keeps its layout while its options show and hide other options
// or buttons (the buttons stay where the pointer is): each of these widgets
// keeps its place, left blank, while it is hidden.
void keepPlaces(std::initializer_list<QWidget*> widgets);

// An option that only matters for the second choice of another ("大科目の0円"
// after "０円の科目" = "印刷しない"): follower shows while choice stands at its
// second item, is hidden at the first, and keeps its place while hidden.
void showWithSecondItem(RadioGroup* choice, QWidget* follower);

}  // namespace widgets
