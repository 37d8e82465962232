// The expense ledger: which line items show (per record, per kind of edit), describing a
// column through the input box (empty and cancelled answers free it and drop its amount at
// once, long answers keep 25 characters), the amounts and their exact total, the save that
// counts an amount still being typed, the buttons of each mode and kind of edit with their
// icons and hints, the day totals of the status bar (following every save and delete), the
// memo, adding, deleting, the heights and the printed report.

#include <QAbstractItemView>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QSet>
#include <QTimer>

#include "tests/runner/test_main.h"
#include "pdf_probe.h"
#include "reports/layouts/expense_report.h"
#include "screen_fixture.h"
#include "screens/cost/cost_form.h"
#include "screens/machine/field_widgets.h"
#include "ui/message_box.h"

using namespace tobrin;
using namespace tobrin::testing;

namespace {

// A column counts as free when its description holds this text. It is also the default answer
// offered by the input box, so accepting the default frees the column.
const QString kFree = "Item Description";
const QString kDescriptionWarning = "Message You Must be in ADD or Edit Desc Mode to modify Description.";
const QString kAmountWarning = "Message You Must be in Edit Data Mode to modify Dollar Value.";

// A purchase with line items (column -> description and amount); the other columns free.
std::map<std::string, std::string> purchase(const char* date, const char* vendor, const char* subtotal,
                                            const std::map<int, std::pair<const char*, const char*>>& items) {
  // The subtotal is stored as given and not added up here, so a caller must pass one that agrees
  // with its items, for example "10" for amounts of 6 and 4.
  std::map<std::string, std::string> record = {{"DATE", date}, {"VENDOR", vendor}, {"D_SUBTOT", subtotal}};
  for (int n = 1; n <= 40; ++n) {
    const auto item = items.find(n);
    // All 40 descriptions are written, but an amount only for a column in use. The amount of a
    // free column therefore reads as empty, not as "0.00".
    record["L" + std::to_string(n)] = item == items.end() ? kFree.toStdString() : item->second.first;
    if (item != items.end()) record["C" + std::to_string(n)] = item->second.second;
  }
  return record;
}

}  // namespace

// The input box is replaced by an interceptor that takes its replies from `answers` and notes each
// question in `prompts`. A test must therefore queue an answer before it clicks a label, since the
// click asks at once. init() seeds the same four purchases for every test and data row, and open()
// then shows the first of them.
class CostFormTest : public QObject, public ScreenFixture<Tcost_form> {
  Q_OBJECT

  // The buttons enabled in each state.
  static inline const QStringList kBrowse = sortedNames({"deletebtn", "firstbtn", "nextbtn", "previousbtn", "lastbtn", "findbtn",
                                                         "addbtn", "desceditbtn", "dataeditbtn", "memobtn", "printbtn", "exitbtn"});

  QStringList answers;  // the input box's answers, in order; "<cancel>" cancels
  // Each entry is the question followed by the default answer in square brackets.
  QStringList prompts;

  Table& costs() const { return db->data().Costs; }
  // Returns the column numbers whose widget is not hidden, in ascending order: "DBText" asks for
  // the descriptions, "DBEdit" for the amounts. isHidden() looks at the widget's own state, so the
  // result does not depend on whether its parents are on the screen. The loop ends at 40 because
  // DBEdit41 is the total.
  QList<int> shownColumns(const char* prefix) const {
    QList<int> shown;
    for (int n = 1; n <= 40; ++n)
      if (!control<QWidget>(QString("%1%2").arg(prefix).arg(n).toLatin1().constData())->isHidden()) shown << n;
    return shown;
  }
  void clickLabel(int n) { QTest::mouseClick(control<QLabel>(QString("DBText%1").arg(n).toLatin1().constData()), Qt::LeftButton); }
  // Adds a purchase of that date from the vendor in row `vendor` of the list, and saves it.
  void addPurchase(const QDate& date, int vendor) {
    QVERIFY(click("addbtn"));
    // A new purchase starts with today's date, which is checked before another one is picked.
    QCOMPARE(text("DATE"), QDate::currentDate().toString(Qt::ISODate));
    control<DateBox>("DatePicker")->pick(date);
    auto* vendors = control<LookupBox>("vendorbox");
    // The vendor is chosen as a user would do it: open the list, move to the row, press Return.
    // Setting the index alone would not go through the closing of the list, where the pick is
    // taken.
    vendors->showPopup();
    vendors->view()->setCurrentIndex(vendors->model()->index(vendor, 0));
    QTest::keyClick(vendors->view(), Qt::Key_Return);
    QCoreApplication::processEvents();  // the pick is taken once the list has closed
    QVERIFY(click("savebtn"));
  }
  // Gives the purchase shown a line item: its description, then its amount, and saves.
  void giveItem(int column, const QString& description, const QString& amount) {
    // The order is fixed. The column must be described first, because amount boxes show only for
    // columns in use, and dataeditbtn becomes available during description editing only after the
    // mouse has moved over the ledger. The single save at the end stores both the description and
    // the amount.
    QVERIFY(click("desceditbtn"));
    answers << description;
    clickLabel(column);
    moveMouseOverTheLedger();
    QVERIFY(click("dataeditbtn"));
    typeAndLeave(QString("DBEdit%1").arg(column).toLatin1().constData(), amount);
    QVERIFY(click("savebtn"));
  }
  void moveMouseOverTheLedger() {
    // The event is built by hand and sent straight to the body, so the result does not depend on
    // where the real pointer is.
    QMouseEvent move(QEvent::MouseMove, QPointF(300, 300), QPointF(300, 300), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(screen->body(), &move);
  }

 private slots:
  void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
  void init() {
    start();
    // One test object serves all the tests, so answers and prompts left by the previous one must
    // be removed here.
    answers.clear();
    prompts.clear();
    // An empty string and a cancel are different answers: "" is returned as text, while "<cancel>"
    // becomes nullopt. When the queue has run out the box is cancelled too, so an unexpected
    // question does not block the test.
    setInputInterceptor([this](const QString& prompt, const QString& defaultAnswer) -> std::optional<QString> {
      prompts << prompt + " [" + defaultAnswer + "]";
      const QString answer = answers.isEmpty() ? QString("<cancel>") : answers.takeFirst();
      if (answer == "<cancel>") return std::nullopt;
      return answer;
    });
    // The row numbers passed to addPurchase() refer to these vendors: 0 is Harbor Pet Supply and 1
    // is Northside Feed.
    db->append(db->data().Vend, {{{"NAME", "Harbor Pet Supply"}}, {{"NAME", "Northside Feed"}}});
    // The first and third purchases share the 14th, which gives that day a total of 10 + 15 = 25.
    // The items sit in columns 1, 3, 2, 22 and 40 to cover both halves and the last column, and
    // the fourth purchase has no items at all.
    db->append(costs(), {purchase("2026-12-14", "Northside Feed", "10", {{1, {"Kibble", "6"}}, {3, {"Wormer", "4"}}}),
                         purchase("2026-12-15", "Harbor Pet Supply", "0.30", {{2, {"Shampoo", "0.10"}}, {22, {"Brush", "0.20"}}}),
                         purchase("2026-12-14", "Harbor Pet Supply", "15", {{40, {"Crate", "15"}}}),
                         purchase("2026-12-20", "Northside Feed", "0", {})});
  }
  void cleanup() {
    // The interceptor captures this test object, so it is taken out again after every test.
    setInputInterceptor({});
    stop();
  }

  // --- which line items show ---

  void onlyTheColumnsInUseShow_data() {
    QTest::addColumn<QStringList>("buttons");
    QTest::addColumn<QList<int>>("labels");
    QTest::addColumn<QList<int>>("amounts");
    QTest::newRow("columns 1 and 3") << QStringList{} << QList<int>{1, 3} << QList<int>{1, 3};
    QTest::newRow("both halves") << QStringList{"nextbtn"} << QList<int>{2, 22} << QList<int>{2, 22};
    QTest::newRow("the last column") << QStringList{"nextbtn", "nextbtn"} << QList<int>{40} << QList<int>{40};
    QTest::newRow("no line items") << QStringList{"lastbtn"} << QList<int>{} << QList<int>{};
    // While descriptions are edited all 40 labels show, because a free column can be described
    // only by clicking its label. The amount boxes stay limited to columns 1 and 3.
    QList<int> all;
    for (int n = 1; n <= 40; ++n) all << n;
    QTest::newRow("description editing shows every label") << QStringList{"desceditbtn"} << all << QList<int>{1, 3};
    QTest::newRow("amount editing shows the columns in use") << QStringList{"dataeditbtn"} << QList<int>{1, 3}
                                                             << QList<int>{1, 3};
    QTest::newRow("erasing descriptions shows the columns again") << QStringList{"desceditbtn", "descerasebtn"}
                                                                  << QList<int>{1, 3} << QList<int>{1, 3};
  }
  void onlyTheColumnsInUseShow() {
    QFETCH(QStringList, buttons);
    QFETCH(QList<int>, labels);
    QFETCH(QList<int>, amounts);
    open();
    for (const QString& name : buttons) QVERIFY(click(name.toLatin1().constData()));
    QCOMPARE(shownColumns("DBText"), labels);
    QCOMPARE(shownColumns("DBEdit"), amounts);
  }

  // init() has already added four purchases, so the table is emptied again and closed before the
  // screen opens it.
  void anEmptyLedgerShowsNoColumn() {
    QVERIFY(costs().open().ok());
    QVERIFY(costs().empty().ok());
    costs().close();
    open();
    QCOMPARE(shownColumns("DBEdit"), QList<int>{});
    QCOMPARE(panel(2), QString("Record 0 of 0"));
    // Unlike a filled ledger, an empty one offers neither the memo nor printing.
    QCOMPARE(enabledButtons(), sortedNames({"addbtn", "exitbtn"}));
  }

  // --- describing a column ---

  void describingAColumn_data() {
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("total");
    QTest::addColumn<bool>("amountShown");
    // The totals start from 6 + 4 = 10. Freeing column 3 takes off 4 and leaves 6.00, and freeing
    // column 1 takes off 6 and leaves 4.00.
    QTest::newRow("an empty answer frees the column") << 3 << "" << kFree << "0.00" << "6.00" << false;
    QTest::newRow("cancelling frees the column") << 1 << "<cancel>" << kFree << "0.00" << "4.00" << false;
    QTest::newRow("the default answer frees the column") << 3 << kFree << kFree << "0.00" << "6.00" << false;
    // The cut falls right after "kibble", the 25th character, and drops " 15kg". The column stays
    // in use, so its amount and the total are unchanged.
    QTest::newRow("30 characters keep 25") << 1 << "Premium grain-free kibble 15kg" << "Premium grain-free kibble"
                                           << "6.00" << "10.00" << true;
    // Describing a free column gives it no amount yet: the field stays empty, and its box remains
    // hidden while descriptions are being edited.
    QTest::newRow("a free column described") << 7 << "Leash" << "Leash" << "" << "10.00" << false;
  }
  void describingAColumn() {
    QFETCH(int, column);
    QFETCH(QString, answer);
    QFETCH(QString, stored);
    QFETCH(QString, amount);
    QFETCH(QString, total);
    QFETCH(bool, amountShown);
    open();
    QVERIFY(click("desceditbtn"));
    QCOMPARE(panel(1), QString("Mode: Edit Desc"));
    answers << answer;
    clickLabel(column);
    // The box offers the text of a free column even when the column already has a description.
    // Clicking column 1 shows "Item Description" and not "Kibble".
    QCOMPARE(prompts, QStringList{"Enter Item Description (25 char max.) [Item Description]"});
    QVERIFY2(boxes().isEmpty(), qPrintable(boxes().join('\n')));
    QCOMPARE(text(QString("L%1").arg(column).toLatin1().constData()), stored);
    QCOMPARE(text(QString("C%1").arg(column).toLatin1().constData()), amount);
    QCOMPARE(text("D_SUBTOT"), total);  // at once, before any save
    QCOMPARE(control<QLabel>(QString("DBText%1").arg(column).toLatin1().constData())->text(), stored);
    QCOMPARE(!control<QWidget>(QString("DBEdit%1").arg(column).toLatin1().constData())->isHidden(), amountShown);
    // Exactly that column changed.
    for (int n : {1, 3})
      if (n != column) QVERIFY(!text(QString("C%1").arg(n).toLatin1().constData()).isEmpty());
    QVERIFY(click("savebtn"));
    // The checks above look at the screen's record before the save; these two read the table to
    // see that the same values were stored.
    QCOMPARE(QString::fromStdString(costs().text("L" + std::to_string(column))), stored);
    QCOMPARE(QString::fromStdString(costs().text("D_SUBTOT")), total);
  }

  void labelsAnswerOnlyDescriptionEditing_data() {
    QTest::addColumn<QStringList>("buttons");
    QTest::newRow("Browse") << QStringList{};
    QTest::newRow("amount editing") << QStringList{"dataeditbtn"};
  }
  void labelsAnswerOnlyDescriptionEditing() {
    QFETCH(QStringList, buttons);
    open();
    for (const QString& name : buttons) QVERIFY(click(name.toLatin1().constData()));
    clickLabel(1);
    QCOMPARE(boxes(), QStringList{kDescriptionWarning});
    // The refusal must come before the question, so no input box may have been asked for.
    QVERIFY(prompts.isEmpty());
    QCOMPARE(text("L1"), QString("Kibble"));
  }

  // Column 22 belongs to the right half of the ledger and is reached on the second purchase.
  // Description editing counts as the wrong mode for amounts and brings the same warning as
  // Browse.
  void amountBoxesAnswerOnlyAmountEditing_data() {
    QTest::addColumn<QStringList>("buttons");
    QTest::addColumn<int>("column");
    QTest::addColumn<QStringList>("messages");
    QTest::newRow("Browse, left half") << QStringList{} << 1 << QStringList{kAmountWarning};
    QTest::newRow("Browse, right half") << QStringList{"nextbtn"} << 22 << QStringList{kAmountWarning};
    QTest::newRow("description editing") << QStringList{"desceditbtn"} << 3 << QStringList{kAmountWarning};
    QTest::newRow("amount editing") << QStringList{"dataeditbtn"} << 3 << QStringList{};
  }
  void amountBoxesAnswerOnlyAmountEditing() {
    QFETCH(QStringList, buttons);
    QFETCH(int, column);
    QFETCH(QStringList, messages);
    open();
    for (const QString& name : buttons) QVERIFY(click(name.toLatin1().constData()));
    auto* box = control<QLineEdit>(QString("DBEdit%1").arg(column).toLatin1().constData());
    QTest::mouseClick(box, Qt::LeftButton);
    QCOMPARE(boxes(), messages);
    // The box is read-only in exactly those cases where the click brings a warning.
    QCOMPARE(box->isReadOnly(), !messages.isEmpty());
  }

  // --- amounts ---

  void typedAmountsKeepAnExactTotal() {
    open();
    QVERIFY(click("nextbtn"));  // 0.10 and 0.20
    QVERIFY(click("dataeditbtn"));
    QCOMPARE(panel(1), QString("Mode: Edit Data"));
    // Changing 0.10 to 0.70 beside an untouched 0.20 must give exactly 0.90. Fractions like these
    // have no exact binary form, so a total kept in floating point could drift away from the
    // cents.
    typeAndLeave("DBEdit2", "0.70");
    QCOMPARE(text("D_SUBTOT"), QString("0.90"));
    // DBEdit41 is the box for the total, and it follows as soon as the amount box is left, before
    // any save.
    QCOMPARE(control<QLineEdit>("DBEdit41")->text(), QString("$0.90"));
    // The last amount, typed and saved without leaving its box, counts.
    type(control<QLineEdit>("DBEdit22"), "0.25");
    QVERIFY(click("savebtn"));
    QVERIFY2(boxes().isEmpty(), qPrintable(boxes().join('\n')));
    QCOMPARE(QString::fromStdString(costs().text("C22")), QString("0.25"));
    // The total includes the amount that was still being typed: 0.70 + 0.25 = 0.95.
    QCOMPARE(QString::fromStdString(costs().text("D_SUBTOT")), QString("0.95"));
  }

  // The refused text must leave no trace: column 3 goes back to 4.00 and the total stays at 10.00.
  // Only the beginning of the message is compared, as more text may follow it.
  void aLetterInAnAmountIsRefusedNamingTheColumn() {
    open();
    QVERIFY(click("dataeditbtn"));
    typeAndLeave("DBEdit3", "4x");
    QCOMPARE(boxes().size(), 1);
    QVERIFY2(boxes().first().startsWith("Error Item 3 Amount: '4x' is not an amount of money"), qPrintable(boxes().first()));
    QCOMPARE(text("C3"), QString("4.00"));
    QCOMPARE(text("D_SUBTOT"), QString("10.00"));
  }

  void erasingAmountsRestoresThem() {
    open();
    QVERIFY(click("dataeditbtn"));
    typeAndLeave("DBEdit1", "60");
    // The total has already followed the typed amount, 60 + 4 = 64, so erasing has to restore both
    // the amount and the total.
    QCOMPARE(text("D_SUBTOT"), QString("64.00"));
    QVERIFY(click("dataerasebtn"));
    QCOMPARE(text("C1"), QString("6.00"));
    QCOMPARE(text("D_SUBTOT"), QString("10.00"));
    // The trailing blank is part of the panel's text in Browse mode.
    QCOMPARE(panel(1), QString("Mode: Browse "));
  }

  // --- buttons ---

  void buttonsByModeAndKindOfEdit_data() {
    QTest::addColumn<QString>("auth");
    QTest::addColumn<QStringList>("buttons");
    QTest::addColumn<QStringList>("enabled");
    QTest::newRow("Browse") << "a" << QStringList{} << kBrowse;
    // The last purchase has no line items and so no amount that could be edited, which is why
    // dataeditbtn alone is missing from the usual Browse set.
    QTest::newRow("Browse, no line items") << "a" << QStringList{"lastbtn"} << [] {
      QStringList b = kBrowse;
      b.removeAll("dataeditbtn");
      return b;
    }();
    QTest::newRow("Add") << "a" << QStringList{"addbtn"} << sortedNames({"abortbtn", "savebtn"});
    QTest::newRow("Edit Desc") << "a" << QStringList{"desceditbtn"} << sortedNames({"descerasebtn", "savebtn"});
    QTest::newRow("Edit Data") << "a" << QStringList{"dataeditbtn"} << sortedNames({"dataerasebtn", "savebtn"});
    // A browse-only run loses the buttons that add, edit and delete, but can still move, find,
    // read the memo and print.
    QTest::newRow("browse-only run") << "b" << QStringList{}
                                     << sortedNames({"firstbtn", "nextbtn", "previousbtn", "lastbtn", "findbtn",
                                                     "memobtn", "printbtn", "exitbtn"});
  }
  void buttonsByModeAndKindOfEdit() {
    QFETCH(QString, auth);
    QFETCH(QStringList, buttons);
    QFETCH(QStringList, enabled);
    db->setFields(db->data().Dogsec, {{"SEC", "y"}, {"AUTH", auth.toStdString()}});
    open();
    for (const QString& name : buttons) QVERIFY(click(name.toLatin1().constData()));
    QCOMPARE(enabledButtons(), enabled);
  }

  // Moving the mouse over the ledger while descriptions are edited offers amount editing,
  // which carries on with the same record.
  void fromDescriptionsStraightToAmounts() {
    open();
    QVERIFY(click("desceditbtn"));
    answers << "Dewormer";
    clickLabel(3);
    // The button has to be disabled at this point, otherwise the test would not show that the
    // mouse movement is what enables it.
    QVERIFY(!screen->button("dataeditbtn")->isEnabled());
    moveMouseOverTheLedger();
    QVERIFY(click("dataeditbtn"));
    QCOMPARE(panel(1), QString("Mode: Edit Data"));
    typeAndLeave("DBEdit3", "5");
    QVERIFY(click("savebtn"));
    // The description was never saved on its own; it has to survive the change to amount editing
    // and be stored with the amount. The total is 6 + 5 = 11.
    QCOMPARE(QString::fromStdString(costs().text("L3")), QString("Dewormer"));
    QCOMPARE(QString::fromStdString(costs().text("D_SUBTOT")), QString("11.00"));
  }

  // --- day totals ---

  void dayTotals_data() {
    QTest::addColumn<QStringList>("buttons");
    QTest::addColumn<QString>("shown");
    // The first and third purchases are both of the 14th, so each shows the sum for the day, 10 +
    // 15, and not its own subtotal.
    QTest::newRow("first of two that day") << QStringList{} << "Day Total=$25.00";
    QTest::newRow("second of two that day") << QStringList{"nextbtn", "nextbtn"} << "Day Total=$25.00";
    QTest::newRow("cents") << QStringList{"nextbtn"} << "Day Total=$0.30";
    QTest::newRow("a day of no spending") << QStringList{"lastbtn"} << "Day Total=$0.00";
  }
  void dayTotals() {
    QFETCH(QStringList, buttons);
    QFETCH(QString, shown);
    open();
    for (const QString& name : buttons) QVERIFY(click(name.toLatin1().constData()));
    QCOMPARE(panel(3), shown);
    QCOMPARE(panel(0), QString("Expense"));
  }

  // The day total follows every save and delete: a purchase saved counts at once in the
  // total of its day, a new day shows its own, and a deleted purchase leaves its day's total.
  void theDayTotalFollowsEverySaveAndDelete() {
    open();
    addPurchase(QDate(2026, 12, 14), 0);
    QVERIFY2(boxes().isEmpty(), qPrintable(boxes().join('\n')));
    // All 40 columns of a new purchase are free, so no label shows once it has been saved.
    QCOMPARE(shownColumns("DBText"), QList<int>{});
    giveItem(5, "Bowls", "5");
    QVERIFY2(boxes().isEmpty(), qPrintable(boxes().join('\n')));
    QCOMPARE(costs().recordCount(), 5);
    QCOMPARE(QString::fromStdString(costs().text("D_SUBTOT")), QString("5.00"));
    QCOMPARE(panel(3), QString("Day Total=$30.00"));  // the 14th: 10 + 15 + 5
    QVERIFY(click("firstbtn"));
    // The first purchase is of the same day, so its panel must count the purchase that was just
    // added.
    QCOMPARE(panel(3), QString("Day Total=$30.00"));

    addPurchase(QDate(2027, 1, 2), 1);
    QCOMPARE(panel(2), QString("Record 6 of 6"));
    QCOMPARE(panel(3), QString("Day Total=$0.00"));
    QVERIFY(click("firstbtn"));
    QVERIFY(click("nextbtn"));
    QVERIFY(click("nextbtn"));  // the crate of 15 on the 14th
    QVERIFY(click("deletebtn"));
    QCOMPARE(costs().recordCount(), 5);
    // Deleting goes back to the first record, whose day has lost the 15: 30 - 15 leaves 15.
    QCOMPARE(panel(3), QString("Day Total=$15.00"));  // on the first record again: 10 + 5

    // Closing and showing the screen again must arrive at the same total, not at one from before
    // the delete.
    screen->close();
    screen->show();
    QCOMPARE(panel(3), QString("Day Total=$15.00"));
  }

  // The first purchase of an empty ledger shows its day total as soon as its amounts are
  // saved; deleting it leaves no total.
  void theFirstPurchaseOfAnEmptyLedgerShowsItsTotal() {
    QVERIFY(costs().openExclusive().ok());
    QVERIFY(costs().empty().ok());
    costs().close();
    open();
    // With no record there is no day to add up, so the panel ends after the dollar sign. A day
    // without spending shows "$0.00" instead.
    QCOMPARE(panel(3), QString("Day Total=$"));
    addPurchase(QDate(2026, 12, 14), 0);
    giveItem(1, "Leads", "0.8");
    QVERIFY2(boxes().isEmpty(), qPrintable(boxes().join('\n')));
    // The amount was typed as "0.8"; the panel shows it with two decimals.
    QCOMPARE(panel(3), QString("Day Total=$0.80"));
    QVERIFY(click("deletebtn"));
    QCOMPARE(costs().recordCount(), 0);
    QCOMPARE(panel(3), QString("Day Total=$"));
  }

  // The memo button shows the purchase's comments, which the expense report prints, and
  // they are edited with the purchase.
  void theMemoButtonShowsAndEditsTheComments() {
    db->setFields(costs(), {{"MEMO", "Paid in cash"}});  // the first purchase
    open();
    auto* memo = control<QPlainTextEdit>("memo");
    QVERIFY(!memo->isVisible());
    QVERIFY(screen->button("memobtn")->isEnabled());
    QVERIFY(click("memobtn"));
    QVERIFY(memo->isVisible());
    QCOMPARE(memo->toPlainText(), QString("Paid in cash"));
    QVERIFY(memo->isReadOnly());
    QVERIFY(click("dataeditbtn"));
    // The memo follows the edit mode: read-only in Browse, open for typing as soon as amounts are
    // edited.
    QVERIFY(!memo->isReadOnly());
    memo->setFocus();
    // With everything selected, the typed text replaces the old comment and is not added to it.
    memo->selectAll();
    QTest::keyClicks(memo, "Paid by cheque 1043");
    QVERIFY(click("savebtn"));
    QCOMPARE(QString::fromStdString(costs().text("MEMO")), QString("Paid by cheque 1043"));
    QVERIFY(click("memobtn"));
    QVERIFY(!memo->isVisible());
  }

  // The description box is titled for what it asks.
  void theDescriptionBoxIsTitled() {
    // Here the real dialog has to appear, so the interceptor set by init() is removed first.
    setInputInterceptor({});
    open();
    QVERIFY(click("desceditbtn"));
    QString title;
    // The dialog is modal, so clickLabel() below does not return until it is closed. The timer is
    // therefore set up beforehand: it fires inside the dialog's own event loop, reads the title
    // and rejects the box. `title` is captured by reference and is filled by the time the click
    // returns.
    QTimer::singleShot(0, this, [&] {
      if (auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
        title = box->windowTitle();
        box->reject();
      }
    });
    clickLabel(1);
    QCOMPARE(title, QString("Expenses - Item Description"));
  }

  // Each edit and erase button has an icon of its own and a hint saying what it is for.
  void theEditButtonsTellDescriptionsFromAmounts() {
    open();
    const QStringList names{"desceditbtn", "descerasebtn", "dataeditbtn", "dataerasebtn"};
    QSet<qint64> icons;  // by their pixels
    QStringList hints;
    for (const QString& name : names) {
      const QImage icon = screen->button(name)->icon().pixmap(24).toImage();
      QVERIFY2(!icon.isNull(), qPrintable(name));
      // The set holds one hash per different picture, so two buttons sharing an icon would leave
      // fewer than four entries.
      icons.insert(qint64(qHashBits(icon.constBits(), size_t(icon.sizeInBytes()))));
      hints << screen->button(name)->toolTip();
    }
    QCOMPARE(icons.size(), 4);
    QCOMPARE(hints, (QStringList{"Edit Descriptions ...", "Erase Changes to Descriptions ...", "Edit $ Amounts ...",
                                 "Erase Changes to $ Amounts ..."}));
  }

  void savingWithoutADateOrVendorIsRefused() {
    open();
    QVERIFY(click("addbtn"));
    QVERIFY(click("savebtn"));
    QCOMPARE(boxes().size(), 1);
    // A new purchase already carries today's date, so the vendor is the field that is missing
    // here.
    QVERIFY2(boxes().first().contains("VENDOR"), qPrintable(boxes().first()));
    // A refused save keeps the new purchase open with savebtn enabled, so the entry can be
    // completed or given up.
    QCOMPARE(screen->mode(), Mode::Add);
    QVERIFY(screen->button("savebtn")->isEnabled());
    QVERIFY(click("abortbtn"));
    // After the abort the ledger holds the four seeded purchases and nothing of the refused one.
    QCOMPARE(costs().recordCount(), 4);
  }

  void deletingAsksNothingAndGoesToTheFirstRecord() {
    open();
    QVERIFY(click("nextbtn"));
    QVERIFY(click("nextbtn"));
    QVERIFY(click("deletebtn"));
    QVERIFY(boxes().isEmpty());
    QCOMPARE(costs().recordCount(), 3);
    // The third purchase is deleted, and the screen goes to record 1 instead of staying at
    // position 3. Columns 1 and 3 confirm that the first purchase is really the one shown.
    QCOMPARE(panel(2), QString("Record 1 of 3"));
    QCOMPARE(shownColumns("DBEdit"), (QList<int>{1, 3}));
  }

  void theStatusBarPreferenceSetsTheHeight_data() {
    QTest::addColumn<QString>("statusbar");
    QTest::addColumn<int>("height");
    // Without the status bar the window is 19 lower: 465 against 446.
    QTest::newRow("y") << "y" << 465;
    QTest::newRow("n") << "n" << 446;
  }
  void theStatusBarPreferenceSetsTheHeight() {
    QFETCH(QString, statusbar);
    QFETCH(int, height);
    QCOMPARE(heightWithStatusBar(statusbar), height);
  }

  // --- printing ---

  void printing_data() {
    QTest::addColumn<QString>("entry");
    QTest::addColumn<int>("pages");
    QTest::newRow("Current Record") << "CurrentRecord1" << 1;
    // Each purchase is printed on a page of its own, so the four records give four pages.
    QTest::newRow("All Records") << "AllRecords1" << 4;
  }
  void printing() {
    QFETCH(QString, entry);
    QFETCH(int, pages);
    const QString pdf = db->path("expenses.pdf");
    qputenv("TOBRIN_PRINT_PDF", pdf.toLocal8Bit());
    open();
    QVERIFY(click("nextbtn"));
    screen->menu("printmenu")->findChild<QAction*>(entry)->trigger();
    QCOMPARE(test::pdfPageCount(pdf), pages);
    // The screen stands on the second purchase. Printed alone it is page 1; in the full report it
    // is page 2, after the first purchase. Both rows can therefore look for the same items, and
    // Kibble, which belongs to the first purchase, must be absent.
    const QString shown = test::pdfPageText(pdf, pages == 1 ? 1 : 2);
    QVERIFY(shown.contains("Shampoo") && shown.contains("Brush") && shown.contains("$0.20"));
    QVERIFY(!shown.contains("Kibble"));
    // Printing all the records must leave the screen on the purchase it was showing.
    QCOMPARE(panel(2), QString("Record 2 of 4"));
  }
};

// The moc code generated for this class is included after it, because the class is defined in this
// source file and not in a header.
TOBRIN_TEST_MAIN("cost_form", CostFormTest)
#include "test_cost_form.moc"
