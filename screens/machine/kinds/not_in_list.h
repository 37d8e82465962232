#pragma once
// How a drop-down shows a stored value that its list does not hold (a breed since taken
// off the breed list, a sex spelt otherwise by another program): the text in italics, and a
// note added to the control's hint and accessible description.

#include <QString>

class QWidget;

namespace tobrin {

class NotInListMark {
 public:
  // Marks or unmarks `box` for `value`; `textWidget` is the part whose font shows it. The
  // hint the screen gave the box stays, with the note after it.
  void apply(QWidget* box, QWidget* textWidget, bool missing, const QString& value);

 private:
  QString note_;  // the note now added to the hint, if any
};

}  // namespace tobrin
