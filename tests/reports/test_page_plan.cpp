// Where bands land: the one-record-per-page layouts rely on record n landing on page n.

#include <QtTest>

#include "tests/runner/test_main.h"
#include "reports/page_plan.h"

using namespace tobrin;

namespace {

// Letter portrait with half-inch margins: 960 units of printable height.
ReportLayout layoutOf(double pageHeader, double title, double columnHeader, double detail) {
  // A height of 0 means that the layout has no such band at all, rather than a band of no height.
  // The detail band is always there.
  ReportLayout layout;
  if (pageHeader > 0) layout.pageHeader = Band{pageHeader, {}, {}};
  if (title > 0) layout.titleBand = Band{title, {}, {}};
  if (columnHeader > 0) layout.columnHeader = Band{columnHeader, {}, {}};
  layout.detail.height = detail;
  return layout;
}

// Gives one number per page, including 0 for a page with no detail, so an empty table yields {0}
// and not an empty list.
QList<int> detailsPerPage(const std::vector<PlannedPage>& pages) {
  QList<int> counts;
  for (const PlannedPage& page : pages) {
    counts << int(std::count_if(page.bands.begin(), page.bands.end(),
                                [](const PlacedBand& b) { return b.kind == BandKind::Detail; }));
  }
  return counts;
}

}  // namespace

class PagePlanTest : public QObject {
  Q_OBJECT

 private slots:
  void fillsPages_data() {
    QTest::addColumn<double>("pageHeader");
    QTest::addColumn<double>("title");
    QTest::addColumn<double>("columnHeader");
    QTest::addColumn<double>("detail");
    QTest::addColumn<int>("records");
    QTest::addColumn<QList<int>>("expected");

    QTest::newRow("one dog per page") << 60.0 << 0.0 << 0.0 << 880.0 << 5 << QList<int>{1, 1, 1, 1, 1};
    QTest::newRow("empty table still gives a page") << 60.0 << 0.0 << 0.0 << 880.0 << 0 << QList<int>{0};
    QTest::newRow("title and first record share page 1") << 0.0 << 57.0 << 0.0 << 880.0 << 3 << QList<int>{1, 1, 1};
    // Page 1 has 960 - 40 - 40 = 880 units, room for 35 lines of 25. Page 2 has only the captions:
    // 920 units, 36 lines. The remaining 29 go on page 3.
    QTest::newRow("lines: the title takes room on page 1 only")
        << 0.0 << 40.0 << 40.0 << 25.0 << 100 << QList<int>{35, 36, 29};
    // 2 x 480 is exactly 960, so a band that ends right at the page's edge still has to fit.
    QTest::newRow("exactly full page") << 0.0 << 0.0 << 0.0 << 480.0 << 4 << QList<int>{2, 2};
    // 1000 units fit on no page, yet each record must get its own page instead of being dropped or
    // pushed on forever.
    QTest::newRow("detail taller than the page") << 60.0 << 0.0 << 0.0 << 1000.0 << 2 << QList<int>{1, 1};
  }
  void fillsPages() {
    QFETCH(double, pageHeader);
    QFETCH(double, title);
    QFETCH(double, columnHeader);
    QFETCH(double, detail);
    QFETCH(int, records);
    QFETCH(QList<int>, expected);

    const auto pages = planPages(layoutOf(pageHeader, title, columnHeader, detail), records);
    QCOMPARE(detailsPerPage(pages), expected);

    // Declared outside the page loop because record numbers run on from page to page; a skipped or
    // repeated record breaks the sequence.
    int nextRecord = 0;
    for (size_t p = 0; p < pages.size(); ++p) {
      double bottom = 0;
      for (const PlacedBand& band : pages[p].bands) {
        QCOMPARE(band.top, bottom);  // bands follow each other without gaps or overlaps
        bottom += layoutOf(pageHeader, title, columnHeader, detail).band(band.kind)->height;
        if (band.kind == BandKind::Detail) QCOMPARE(band.record, nextRecord++);
      }
      const auto has = [&](BandKind kind) {
        return std::any_of(pages[p].bands.begin(), pages[p].bands.end(),
                           [&](const PlacedBand& b) { return b.kind == kind; });
      };
      QCOMPARE(has(BandKind::PageHeader), pageHeader > 0);
      // The title stands on the first page only, while the page header and the column captions
      // repeat on each page whenever the layout has them.
      QCOMPARE(has(BandKind::Title), title > 0 && p == 0);
      QCOMPARE(has(BandKind::ColumnHeader), columnHeader > 0);
    }
    QCOMPARE(nextRecord, records);
  }

  void pageBandsStandOnTheirPagesFirstRecord() {
    const auto pages = planPages(layoutOf(60, 0, 0, 880), 3);
    QCOMPARE(pages[2].bands.front().kind, BandKind::PageHeader);
    // Page 3 opens with record 2, counted from 0, and its header is placed on that same record.
    // With no records there is none to stand on, which is marked by -1.
    QCOMPARE(pages[2].bands.front().record, 2);
    QCOMPARE(planPages(layoutOf(60, 0, 0, 880), 0)[0].bands.front().record, -1);
  }

  void landscapeAndMarginsChangeTheRoom() {
    ReportLayout layout;
    layout.orientation = QPageLayout::Landscape;
    layout.margins = QMarginsF(inches(0.5), inches(0.5), inches(0.8), inches(0.5));
    // Landscape swaps the sides to 1056 x 816. The left and right margins, 48 and 76.8, come off
    // the width; top and bottom take 48 each off the height.
    QCOMPARE(layout.printableSize(), QSizeF(1056 - 48 - 76.8, 816 - 96));
  }
};

TOBRIN_TEST_MAIN("page_plan", PagePlanTest)
#include "test_page_plan.moc"
