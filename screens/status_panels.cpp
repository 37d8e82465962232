/*
 * Lays out four sunken labels in a row of fixed height and lets a screen set or read each by
 * index, from 0 to 3.
 */
#include "screens/status_panels.h"

#include <QHBoxLayout>
#include <QLabel>

namespace tobrin {

StatusPanels::StatusPanels(QWidget* parent) : QFrame(parent) {
  setObjectName("statusbar");
  setAccessibleName(tr("Status bar"));
  setFixedHeight(kHeight);
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(2);
  for (std::size_t i = 0; i < panels_.size(); ++i) {
    auto* label = new QLabel(this);
    label->setObjectName(QString("panel%1").arg(i));
    label->setAlignment(Qt::AlignCenter);
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    // Equal stretch gives the panels equal shares of the width; the frame, as their Qt parent,
    // deletes them.
    row->addWidget(label, 1);
    panels_[i] = label;
  }
}

void StatusPanels::setPanel(int index, const QString& text) {
  // at() throws std::out_of_range for an index outside 0 to 3.
  panels_.at(index)->setText(text);
  panels_.at(index)->setAccessibleName(text);
}

QString StatusPanels::panel(int index) const { return panels_.at(index)->text(); }

}  // namespace tobrin
