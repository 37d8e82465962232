/*
 * Lists the kennel's coming events and lets the user open, print or export them. fill() is the
 * centre: it reads the tables into entries_ and builds the tree from it, while openEntry, print
 * and exportCalendar work from entries_ and not from the text of the tree. Each line carries its
 * index in entries_, so the two must be rebuilt together. The tables are open only while they are
 * read or while a record's screen is being opened.
 */
#include "screens/calendar/calendar_form.h"

#include <chrono>

#include <QComboBox>
#include <QFile>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "data/data_module.h"
#include "data/kennel/calendar_ics.h"
#include "data/kennel/whelping.h"
#include "reports/display_format.h"
#include "reports/layouts/column_list_report.h"
#include "reports/print_feedback.h"
#include "reports/rows_report_source.h"
#include "screens/machine/kinds/date_kind.h"
#include "screens/machine/shell.h"
#include "ui/message_box.h"
#include "ui/named.h"

namespace tobrin {
namespace {

constexpr int kSpans[] = {30, 60, 90};
const QString kListDate = QStringLiteral("ddd mmm dd, yyyy");
const QString kSpanDate = QStringLiteral("mmmm d, yyyy");

// The screen that shows a record of that table, by form name; "" for a table none shows.
QString screenFor(const std::string& table) {
  // The names on the left are compared with an entry's table name exactly, case included. A table
  // added to the coming-up entries needs a line here, or openEntry answers with its message about
  // the dam register.
  if (table == "mates") return QStringLiteral("mating_form");
  if (table == "pens") return QStringLiteral("board_Form");
  if (table == "wlist") return QStringLiteral("waiting_form");
  if (table == "dams") return QStringLiteral("dam_form");
  return {};
}

QString shown(const std::optional<Date>& date) { return formatDate(toQDate(date).value_or(QDate()), kListDate); }

QString qs(const std::string& text) { return QString::fromStdString(text); }

QString entryCount(size_t count) {
  return count == 1 ? QObject::tr("1 entry") : QObject::tr("%1 entries").arg(count);
}

// The order must match the header labels and the cells fill() gives each line. NoteColumn has to
// stay last, because the resizing loop stops at it.
enum Column { DateColumn, UntilColumn, WhatColumn, WhomColumn, NoteColumn };

}  // namespace

Tcalendar_form::Tcalendar_form(Shell& shell, QWidget* parent) : QDialog(parent), shell_(shell) {
  setObjectName(QStringLiteral("calendar_form"));
  setWindowTitle(tr("Coming up"));
  resize(760, 420);

  auto* chooser = new QLabel(tr("Show the next"), this);
  daysbox = named(new QComboBox(this), "daysbox", tr("Days ahead"));
  // The number of days travels as the item's data, so days() does not depend on the translated
  // text.
  for (int span : kSpans) daysbox->addItem(tr("%1 days").arg(span), span);
  chooser->setBuddy(daysbox);
  // Connected only after the spans are added: adding the first item moves the current index from
  // -1 to 0, which would otherwise run fill() before entrylist and countlabel exist.
  connect(daysbox, &QComboBox::currentIndexChanged, this, [this] { fill(); });

  auto* printbtn = named(new QPushButton(tr("Print"), this), "printbtn", tr("Print"));
  auto* exportbtn = named(new QPushButton(tr("Export to calendar..."), this), "exportbtn", tr("Export to calendar"));
  auto* helpbtn = named(new QPushButton(tr("Help"), this), "helpbtn", tr("Help"));
  auto* closebtn = named(new QPushButton(tr("Close"), this), "closebtn", tr("Close"));
  exportbtn->setToolTip(tr("Save the list as an iCalendar file for your phone or desktop calendar"));
  connect(printbtn, &QPushButton::clicked, this, &Tcalendar_form::print);
  connect(exportbtn, &QPushButton::clicked, this, &Tcalendar_form::exportCalendar);
  connect(helpbtn, &QPushButton::clicked, this, [this] { shell_.openScreen(QStringLiteral("helpcalendar_form")); });
  connect(closebtn, &QPushButton::clicked, this, &QDialog::accept);
  // Without an opener for the help screen the button stays disabled.
  helpbtn->setEnabled(static_cast<bool>(shell_.opener(QStringLiteral("helpcalendar_form"))));

  entrylist = named(new QTreeWidget(this), "entrylist", tr("Coming up"));
  entrylist->setRootIsDecorated(false);
  entrylist->setUniformRowHeights(true);
  entrylist->setAlternatingRowColors(true);
  entrylist->setHeaderLabels({tr("Date"), tr("Until"), tr("What"), tr("Whom"), tr("Note")});
  entrylist->setToolTip(tr("Double-click a line to open its record"));
  // A double-click (or Enter) activates a line.
  connect(entrylist, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem* item) { openEntry(item); });

  countlabel = named(new QLabel(this), "countlabel", QString());
  setValuePurpose(countlabel, tr("What the list holds"));

  auto* top = new QHBoxLayout;
  top->addWidget(chooser);
  top->addWidget(daysbox);
  top->addStretch(1);
  top->addWidget(printbtn);
  top->addWidget(exportbtn);
  top->addWidget(helpbtn);
  top->addWidget(closebtn);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addWidget(entrylist, 1);
  layout->addWidget(countlabel);
}

void Tcalendar_form::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Spontaneous show events come from the window system, for instance when a minimised window is
  // restored. They do not read the tables again; a show asked for by the program does.
  if (!event->spontaneous()) fill();
}

int Tcalendar_form::days() const { return daysbox->currentData().toInt(); }

QString Tcalendar_form::spanText() const {
  // Today counts as the first day, hence the minus one: 30 days from March 1 end on March 30, not
  // March 31. fill() words its own span with the same arithmetic, so a change to one belongs in
  // the other.
  return tr("The next %1 days: %2 to %3")
      .arg(days())
      .arg(formatDate(today(), kSpanDate), formatDate(today().addDays(days() - 1), kSpanDate));
}

void Tcalendar_form::fill() {
  // Both are emptied before anything is read, so a failure cannot leave old lines that point into
  // a newer or shorter entries_.
  entries_.clear();
  entrylist->clear();
  DataModule1& data = shell_.data();
  std::vector<Table*> opened;
  Status status;
  // Each table that opens is remembered, and the loop ends at the first that does not. The closing
  // loop then matches every successful open with one close, whether or not the reading went well.
  // Dogdef is here for the gestation length, which the whelping dates need.
  for (Table* table : {&data.Mates, &data.pens, &data.Wlists, &data.Seasons, &data.Dams, &data.Dogdef}) {
    status = table->open();
    if (!status.ok()) break;
    opened.push_back(table);
  }
  if (status.ok()) {
    const ComingUpTables tables{data.Mates, data.pens, data.Wlists, data.Seasons, data.Dams};
    auto read = comingUp(tables, gestationDays(data.Dogdef), *toDate(today()), days());
    if (read.ok()) entries_ = std::move(*read);
    status = read.status();
  }
  // Closed before showFailure, so that no table is held open while a message waits for the user.
  for (Table* table : opened) table->close();
  if (showFailure(this, status)) {
    setValueText(countlabel, QString());
    return;
  }
  for (size_t i = 0; i < entries_.size(); ++i) {
    const ComingUpEntry& e = entries_[i];
    auto* item = new QTreeWidgetItem(entrylist, {shown(e.date), e.end ? shown(e.end) : QString(), qs(e.what),
                                                 qs(e.whom), qs(e.note)});
    // The index leads openEntry back to the full entry, with the table and record number that the
    // line does not show.
    item->setData(DateColumn, Qt::UserRole, int(i));
  }
  // The note column is left out; as the last one it takes the remaining width, which is the tree
  // header's default.
  for (int column = DateColumn; column < NoteColumn; ++column) entrylist->resizeColumnToContents(column);
  const QString span = tr("the next %1 days (%2 to %3)")
                           .arg(days())
                           .arg(formatDate(today(), kSpanDate), formatDate(today().addDays(days() - 1), kSpanDate));
  setValueText(countlabel, entries_.empty() ? tr("Nothing is coming up in %1.").arg(span)
                                            : tr("%1 in %2.").arg(entryCount(entries_.size()), span));
}

void Tcalendar_form::openEntry(QTreeWidgetItem* item) {
  if (!item) return;
  // Taken as a copy, so nothing below depends on entries_, which fill() clears.
  const ComingUpEntry entry = entries_.at(size_t(item->data(DateColumn, Qt::UserRole).toInt()));
  const QString form = screenFor(entry.table);
  if (form.isEmpty()) {
    showBox(this, BoxKind::Information,
            tr("%1 is not in the dam register, so there is no record of hers to open. Her seasons are foreseen "
               "from the seasons recorded for her.")
                .arg(qs(entry.whom)));
    return;
  }
  // The screen opens its table where this window leaves it: on the entry's record, as long
  // as the table stays open across the screen's opening.
  Table& table = *shell_.data().table(entry.table);
  if (showFailure(this, table.open())) return;
  // The record number dates from the last fill(), and the table has been closed since, so the
  // record may have gone. The table is closed before the message and before fill() opens it again.
  if (!table.moveToRecNo(entry.recNo)) {
    table.close();
    showBox(this, BoxKind::Information, tr("That record is no longer there. The list has been read again."));
    fill();
    return;
  }
  shell_.openScreen(form);
  // Gives back the open made above, but only after openScreen has returned, since closing earlier
  // could lose the position. The list is then read again to take in changes made meanwhile.
  table.close();
  fill();
}

void Tcalendar_form::print() {
  // Prints the entries as last read, without reading the tables again. The keys of each row must
  // be spelled as in the column list below, which picks its cells by them; an entry with no end
  // date prints a blank.
  QList<RowsReportSource::Row> rows;
  for (const ComingUpEntry& e : entries_)
    rows.append({{"DATE", shown(e.date)}, {"UNTIL", e.end ? shown(e.end) : QString()}, {"WHAT", qs(e.what)},
                 {"WHOM", qs(e.whom)}, {"NOTE", qs(e.note)}});
  RowsReportSource source(std::move(rows));
  ListColumnsSpec spec{tr("Coming up"),
                       spanText(),
                       {{tr("Date"), "DATE", 1.4}, {tr("Until"), "UNTIL", 1.4}, {tr("What"), "WHAT", 2.0},
                        {tr("Whom"), "WHOM", 2.6}, {tr("Note"), "NOTE", 2.6}},
                       QPageLayout::Landscape};
  ReportLayout report = columnListReport(spec);
  printAndTell(report, source, PageRange::all(), this);
}

void Tcalendar_form::exportCalendar() {
  const std::optional<QString> path = askSavePath(this, tr("Export to calendar"), tr("Kennel calendar"),
                                                  tr("iCalendar files (*.ics)"), QStringLiteral(".ics"));
  // No path means there is nothing to write, and the export ends without a message.
  if (!path) return;
  // Cut to whole seconds, the finest step an iCalendar time can express.
  const auto now = std::chrono::time_point_cast<std::chrono::seconds>(std::chrono::system_clock::now());
  // encodeName turns the path into the bytes the file system expects, so names with accented
  // letters work. The message that the file was saved follows only a successful write.
  if (showFailure(this, writeCalendarIcs(QFile::encodeName(*path).toStdString(), entries_, now))) return;
  showBox(this, BoxKind::Information,
          tr("%1 saved to %2. Import the file into your calendar; importing a later export updates these "
             "events rather than adding them twice.")
              .arg(entryCount(entries_.size()), *path));
}

}  // namespace tobrin
