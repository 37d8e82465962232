#include "screens/cost/spending_form.h"

#include <algorithm>
#include <limits>
#include <utility>

#include <QComboBox>
#include <QDate>
#include <QGraphicsScene>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QtCharts/QBarCategoryAxis>
#include <QtCharts/QBarSeries>
#include <QtCharts/QBarSet>
#include <QtCharts/QChart>
#include <QtCharts/QChartView>
#include <QtCharts/QHorizontalBarSeries>
#include <QtCharts/QValueAxis>

#include "reports/layouts/spending_report.h"
#include "reports/print_feedback.h"
#include "reports/report_units.h"
#include "reports/rows_report_source.h"
#include "ui/message_box.h"
#include "ui/named.h"

namespace tobrin {
namespace {

// The charts print at this resolution, laid out as on a screen of 96 dots to the inch.
constexpr double kPrintDpi = 300;
constexpr qsizetype kChartNameLength = 24;  // characters of a vendor's name along a chart's axis

using Figures = std::vector<std::pair<QString, int64_t>>;  // a bar's name and its cents

// Bars in the currency's units, the figures' names along one axis and the money along the
// other; the tables beside the charts give the exact cents. `across`: bars lying across the
// chart, their names down its left side, the first at the top.
QChart* barChart(const QString& title, Figures figures, bool across) {
  // A chart of bars across lists its names from the bottom up.
  if (across) std::reverse(figures.begin(), figures.end());
  auto* spent = new QBarSet(QStringLiteral("Spent"));
  QStringList names;
  double low = 0, high = 0;
  for (const auto& [name, cents] : figures) {
    const double amount = double(cents) / 100.0;
    *spent << amount;
    names << name;
    low = std::min(low, amount);
    high = std::max(high, amount);
  }
  QAbstractBarSeries* series = across ? static_cast<QAbstractBarSeries*>(new QHorizontalBarSeries)
                                      : static_cast<QAbstractBarSeries*>(new QBarSeries);
  if (!figures.empty()) series->append(spent);
  else delete spent;

  auto* chart = new QChart;
  chart->setTitle(title);
  chart->addSeries(series);
  chart->legend()->hide();
  auto* nameAxis = new QBarCategoryAxis;
  nameAxis->append(names);
  auto* moneyAxis = new QValueAxis;
  moneyAxis->setRange(low, high > low ? high : low + 1);  // a year of nothing still has a scale
  moneyAxis->applyNiceNumbers();
  moneyAxis->setLabelFormat(moneyAxis->max() - moneyAxis->min() >= 10 ? "%.0f" : "%.2f");
  // Names are read whole: a vendor cut to "..." says nothing.
  for (QAbstractAxis* axis : {static_cast<QAbstractAxis*>(nameAxis), static_cast<QAbstractAxis*>(moneyAxis)})
    axis->setTruncateLabels(false);
  chart->addAxis(nameAxis, across ? Qt::AlignLeft : Qt::AlignBottom);
  chart->addAxis(moneyAxis, across ? Qt::AlignBottom : Qt::AlignLeft);
  series->attachAxis(nameAxis);
  series->attachAxis(moneyAxis);
  return chart;
}

// The months, January first, named in full or shortly (along a chart's axis).
Figures monthFigures(const SpendingTotals& totals, QLocale::FormatType names) {
  Figures months;
  for (int month = 1; month <= 12; ++month)
    months.emplace_back(QLocale().standaloneMonthName(month, names), totals.months[month - 1]);
  return months;
}

// The vendors, the largest first, "others" last when there are more than ten; names longer
// than `longest` characters cut with an ellipsis (a chart's axis leaves the bars little room
// beside fifty characters; the table gives the whole name).
Figures vendorFigures(const SpendingTotals& totals, qsizetype longest = std::numeric_limits<qsizetype>::max()) {
  Figures vendors;
  for (const VendorSpending& vendor : totals.vendors) {
    QString name = QString::fromStdString(vendor.vendor);
    if (name.size() > longest) name = name.left(longest - 1) + QChar(0x2026);
    vendors.emplace_back(name, vendor.cents);
  }
  return vendors;
}

QChart* monthChart(const SpendingTotals& totals) {
  return barChart(QStringLiteral("Spent each month"), monthFigures(totals, QLocale::ShortFormat), false);
}

QChart* vendorChart(const SpendingTotals& totals) {
  return barChart(QStringLiteral("Spent with each vendor"), vendorFigures(totals, kChartNameLength), true);
}

// The chart drawn for the printed page, `size` inches, sharp at the printer's resolution.
// Takes the chart and deletes it.
QImage printedChart(QChart* chart, QSizeF size) {
  const QSizeF shown = size * kUnitsPerInch;
  QGraphicsScene scene;
  scene.addItem(chart);
  chart->setBackgroundVisible(false);  // the paper, without the panel the window draws it on
  chart->resize(shown);
  const double scale = kPrintDpi / kUnitsPerInch;
  QImage image((shown * scale).toSize(), QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.scale(scale, scale);
  scene.render(&painter, QRectF(QPointF(), shown), QRectF(QPointF(), shown));
  return image;
}

// Puts a new chart in the view and lets the old one go.
void replaceChart(QChartView* view, QChart* chart) {
  QChart* old = view->chart();
  view->setChart(chart);
  delete old;
}

QTableWidget* figureTable(const char* objectName, const QString& what, const QString& accessibleName,
                          QWidget* parent) {
  auto* table = named(new QTableWidget(0, 2, parent), objectName, accessibleName);
  table->setHorizontalHeaderLabels({what, QStringLiteral("Spent")});
  table->verticalHeader()->hide();
  table->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table->setSelectionMode(QAbstractItemView::NoSelection);
  table->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
  table->horizontalHeader()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
  // Twelve months and the total in view at once, beside a chart that keeps the width.
  table->verticalHeader()->setDefaultSectionSize(table->fontMetrics().height() + 8);
  table->setFixedWidth(260);
  return table;
}

// The figures a row each, the year's total in bold last.
void fillTable(QTableWidget* table, const Figures& figures, int64_t total) {
  table->setRowCount(int(figures.size()) + 1);
  const auto setRow = [table](int row, const QString& name, int64_t cents) {
    table->setItem(row, 0, new QTableWidgetItem(name));
    auto* amount = new QTableWidgetItem(moneyText(cents));
    amount->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    table->setItem(row, 1, amount);
  };
  for (int row = 0; row < int(figures.size()); ++row) setRow(row, figures[row].first, figures[row].second);
  const int last = int(figures.size());
  setRow(last, QStringLiteral("The year's total"), total);
  for (int column = 0; column < 2; ++column) {
    QFont bold = table->item(last, column)->font();
    bold.setBold(true);
    table->item(last, column)->setFont(bold);
  }
}

QWidget* chartPage(QChartView* chart, QTableWidget* table) {
  auto* page = new QWidget;
  auto* row = new QHBoxLayout(page);
  row->addWidget(chart, 1);
  row->addWidget(table);
  return page;
}

}  // namespace

Tspending_form::Tspending_form(Table& costs, std::function<void()> showHelp, QWidget* parent)
    : QDialog(parent), costs_(costs), showHelp_(std::move(showHelp)) {
  setObjectName(QStringLiteral("spending_form"));
  setWindowTitle(QStringLiteral("Spending"));
  setAccessibleName(QStringLiteral("Spending"));

  yearbox_ = named(new QComboBox(this), "yearbox", QStringLiteral("Year"));
  auto* yearlabel = named(new QLabel(QStringLiteral("&Year:"), this), "yearlabel", QStringLiteral("Year"));
  yearlabel->setBuddy(yearbox_);
  totallabel_ = new QLabel(this);
  totallabel_->setObjectName(QStringLiteral("totallabel"));
  setValuePurpose(totallabel_, QStringLiteral("The year's total"));
  QFont bold = totallabel_->font();
  bold.setBold(true);
  totallabel_->setFont(bold);
  emptynote_ = new QLabel(this);
  emptynote_->setObjectName(QStringLiteral("emptynote"));
  setValuePurpose(emptynote_, QStringLiteral("Note"));

  monthchart_ = named(new QChartView(this), "monthchart", QStringLiteral("Spent each month"));
  vendorchart_ = named(new QChartView(this), "vendorchart", QStringLiteral("Spent with each vendor"));
  for (QChartView* view : {monthchart_, vendorchart_}) view->setRenderHint(QPainter::Antialiasing);
  monthtable_ = figureTable("monthtable", QStringLiteral("Month"), QStringLiteral("Spent each month"), this);
  vendortable_ = figureTable("vendortable", QStringLiteral("Vendor"), QStringLiteral("Spent with each vendor"), this);
  charts_ = named(new QTabWidget(this), "charts", QStringLiteral("Charts"));
  charts_->addTab(chartPage(monthchart_, monthtable_), QStringLiteral("By &Month"));
  charts_->addTab(chartPage(vendorchart_, vendortable_), QStringLiteral("By &Vendor"));

  auto* printbtn = named(new QPushButton(QStringLiteral("&Print"), this), "printbtn", QStringLiteral("Print"));
  auto* pdfbtn =
      named(new QPushButton(QStringLiteral("&Save as PDF..."), this), "pdfbtn", QStringLiteral("Save as PDF"));
  helpbtn_ = named(new QPushButton(QStringLiteral("&Help"), this), "helpbtn", QStringLiteral("Help"));
  helpbtn_->setEnabled(static_cast<bool>(showHelp_));
  auto* closebtn = named(new QPushButton(QStringLiteral("Close"), this), "closebtn", QStringLiteral("Close"));
  closebtn->setDefault(true);
  connect(printbtn, &QPushButton::clicked, this, [this] { print(false); });
  connect(pdfbtn, &QPushButton::clicked, this, [this] { print(true); });
  connect(helpbtn_, &QPushButton::clicked, this, [this] { showHelp_(); });
  connect(closebtn, &QPushButton::clicked, this, &QDialog::accept);
  connect(yearbox_, &QComboBox::activated, this, [this](int index) { showYear(yearbox_->itemData(index).toInt()); });

  auto* top = new QHBoxLayout;
  top->addWidget(yearlabel);
  top->addWidget(yearbox_);
  top->addSpacing(16);
  top->addWidget(totallabel_);
  top->addStretch();
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(printbtn);
  buttons->addWidget(pdfbtn);
  buttons->addStretch();
  buttons->addWidget(helpbtn_);
  buttons->addWidget(closebtn);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addWidget(emptynote_);
  layout->addWidget(charts_, 1);
  layout->addLayout(buttons);
  resize(900, 560);
}

void Tspending_form::showLedger() {
  Result<std::vector<int>> years = spendingYears(costs_);
  if (showFailure(this, years.status())) return;
  if (years->empty()) years->push_back(QDate::currentDate().year());
  yearbox_->clear();
  for (int year : *years) yearbox_->addItem(QString::number(year), year);
  showYear(years->front());
}

void Tspending_form::showYear(int year) {
  Result<SpendingTotals> read = spendingTotals(costs_, year);
  if (showFailure(this, read.status())) return;
  totals_ = std::move(*read);
  yearbox_->setCurrentIndex(yearbox_->findData(year));
  setValueText(totallabel_, QStringLiteral("Spent in %1: %2").arg(year).arg(moneyText(totals_.total)));
  // A year without purchases still shows its months, at nothing each.
  setValueText(emptynote_, totals_.vendors.empty()
                               ? QStringLiteral("The ledger holds no purchases made in %1.").arg(year)
                               : QString());
  emptynote_->setVisible(totals_.vendors.empty());
  replaceChart(monthchart_, monthChart(totals_));
  replaceChart(vendorchart_, vendorChart(totals_));
  fillTables();
}

void Tspending_form::fillTables() {
  fillTable(monthtable_, monthFigures(totals_, QLocale::LongFormat), totals_.total);
  fillTable(vendortable_, vendorFigures(totals_), totals_.total);
}

void Tspending_form::print(bool savePdf) {
  ReportLayout page = spendingReport(totals_, printedChart(monthChart(totals_), kMonthChartInches),
                                     printedChart(vendorChart(totals_), kVendorChartInches));
  RowsReportSource rows(spendingRows(totals_));
  if (savePdf)
    savePdfAndTell(page, rows, PageRange::all(), this);
  else
    printAndTell(page, rows, PageRange::all(), this);
}

void Tspending_form::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_F1) {
    if (showHelp_) showHelp_();
    return;
  }
  QDialog::keyPressEvent(event);
}

}  // namespace tobrin
