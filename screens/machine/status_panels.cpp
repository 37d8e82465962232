/*
 * Lays out a row of equally wide sunken labels and writes status texts into them. show expands
 * each panel's template from the spec through the caller's lookup and passes the result to
 * setPanel, while recordPosition fills the spec's position wording from a record number and a
 * count.
 */
#include "screens/machine/status_panels.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QRegularExpression>

#include "ui/named.h"

namespace tobrin {

StatusPanels::StatusPanels(int panels, QWidget* parent) : QFrame(parent) {
  setObjectName("statusbar");
  setAccessibleName(tr("Status bar"));
  setFixedHeight(kHeight);
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(2);
  for (int i = 0; i < panels; ++i) {
    auto* label = new QLabel(this);
    label->setObjectName(QString("panel%1").arg(i));
    label->setAlignment(Qt::AlignCenter);
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    row->addWidget(label, 1);
    panels_.push_back(label);
  }
}

void StatusPanels::setPanel(int index, const QString& text) { setValueText(panels_.at(size_t(index)), text); }

QString StatusPanels::panel(int index) const { return panels_.at(size_t(index))->text(); }

void StatusPanels::show(const StatusBarSpec& spec, const std::function<QString(const QString& key)>& value) {
  // Text around the keys is copied as it stands: in "Mode: {mode}!" from moves from 0 to 12 and
  // the "!" is added after the loop. Inserted values are not searched for keys again.
  static const QRegularExpression kKey(QStringLiteral("\\{(\\w+)\\}"));
  // Stops at the shorter of the two lists, so a panel without a text in spec keeps what it showed.
  for (int i = 0; i < count() && i < spec.panels.size(); ++i) {
    QString text;
    qsizetype from = 0;
    for (auto it = kKey.globalMatch(spec.panels[i]); it.hasNext();) {
      const QRegularExpressionMatch match = it.next();
      text += spec.panels[i].mid(from, match.capturedStart() - from) + value(match.captured(1));
      from = match.capturedEnd();
    }
    setPanel(i, text + spec.panels[i].mid(from));
  }
}

QString recordPosition(const StatusBarSpec& spec, int64_t recNo, int64_t count, bool adding) {
  // Adding to 12 records makes both numbers 13. This precedes the zero test, so the first record
  // of an empty table reads as 1 of 1, not as emptyPosition.
  if (adding && spec.addCountsNewRecord) recNo = count = count + 1;
  if (count == 0) return spec.emptyPosition;
  return QString(spec.position)
      .replace("{recno}", QString::number(recNo))
      .replace("{count}", QString::number(count));
}

}  // namespace tobrin
