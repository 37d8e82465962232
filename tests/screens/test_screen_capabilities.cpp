// What the record-screen machine offers the breeding, pedigree and operations screens, each
// shown on a small screen declared here: values a new record starts with, whole-number
// boxes, first and previous texts of their own, a fixed list showing a value it does not
// offer, boxes showing a linked record, edit kinds, clicks on amounts, named rule moments,
// a preference that rests a button, the input box, report orders and list reports with
// pictures, the single-record dialog, and a layout given as data.

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QToolButton>

#include "tests/runner/test_main.h"
#include "data/table.h"
#include "reports/report_units.h"
#include "reports/table_report_source.h"
#include "screen_fixture.h"
#include "screens/machine/caption_layout.h"
#include "screens/machine/field_binder.h"
#include "screens/machine/field_widgets.h"
#include "screens/machine/record_dialog.h"
#include "screens/machine/record_screen.h"
#include "screens/machine/status_panels.h"
#include "ui/message_box.h"

using namespace tobrin;
using namespace tobrin::testing;

namespace {

// A screen over a definition that records what reaches its hooks.
class Probe : public RecordScreen {
 public:
  // The definition is taken by value and moved on, so a test may keep changing its own copy
  // without affecting the screen.
  Probe(Shell& shell, ScreenDefinition definition) : RecordScreen(shell, std::move(definition)) {}
  // Names in the order controlClick received them, which lets a test prove that one click arrived
  // exactly once.
  QStringList clicks;
  using RecordScreen::applyRules;

 protected:
  // Only records the name. A control reaches this hook when its definition sets reportsClicks.
  void controlClick(const QString& name) override { clicks << name; }
  // Stands in for a screen's own button handler. The typed text goes into the table's current
  // record first, and the box is then reloaded from that record, so box and record cannot differ.
  // With no text from the prompt, neither is touched.
  void toolButtonClick(const QString& name) override {
    if (name != "describebtn") return;
    const std::optional<QString> text = askText(this, "Enter a Description", "Desc");
    // The order matters: loadField reads back what setText has just stored, and it is skipped when
    // check rejects the setText result.
    if (text && check(mainTable().setText("NAME", text->toStdString()))) check(binder().loadField("NAME"));
  }
};

// The smallest definition the tests share. Each test receives its own copy and adds only the
// controls, texts or rules it is about, or swaps the main table.
ScreenDefinition penProbe() {
  ScreenDefinition s;
  s.formName = "penprobe_form";
  s.statusName = "Boarding";
  s.mainTable = "pens";
  s.otherTables = {"Dogdef"};
  return s;
}

// A list report of "wlist": a name and its picture per line, many lines to a page.
ReportLayout waitingList(const QString& placeholder) {
  ReportLayout report;
  report.title = "waiting list";
  // Half an inch per line leaves room for the 0.4 inch picture, and three records need only 1.5
  // inches, which is why listReports can expect a single page.
  report.detail.height = inches(0.5);
  // The name ends at 3 inches and the picture starts at 4, so they never overlap and the text read
  // back from the PDF stays one clean line per record.
  report.detail.items = {field(QRectF(0, 0, inches(3), inches(0.2)), "NAME"),
                         recordPicture(QRectF(inches(4), 0, inches(0.4), inches(0.4)), "SPARE_9", placeholder)};
  return report;
}

}  // namespace

// QObject must stay the first base, as moc requires. Qt Test runs the private slots as tests, with
// init and cleanup around each one and around each data row, so records added by one row are not
// carried on by the test class itself. The type helper sits outside the slots section so that it
// is not taken for a test.
class ScreenCapabilitiesTest : public QObject, ScreenFixture<Probe> {
  Q_OBJECT

  void type(const QString& box, const QString& text) {
    // Selecting everything first makes the keys replace the old content. Real key events are used
    // rather than setText so that the box sees input as it would from a user.
    auto* line = control<QLineEdit>(box);
    line->selectAll();
    QTest::keyClicks(line, text);
  }

 private slots:
  // PHOTO starts as "n" for every test. addStartsWithTheDeclaredValues copies it into a record and
  // aPreferenceRestsAButton compares against it, so changing it here breaks both.
  void init() { start({{"PHOTO", "n"}}); }
  void cleanup() { stop(); }

  // A screen laid out as data: labels beside their boxes or where the definition puts them,
  // a group's caption and rows, and texts of the screen's own read out as they show.
  void layoutDeclaredAsData() {
    ScreenDefinition s = penProbe();
    // The caption carries spaces on both sides on purpose: the label must show them, while its
    // accessible name must not. The top margin of 20 keeps the form's rows clear of the caption.
    s.panels = {{.name = "group", .geometry = {8, 60, 260, 120}, .caption = " Customer ", .captionName = "groupcaption",
                 .form = PanelForm{.margins = QMargins(6, 20, 6, 4), .rowSpacing = 4}}};
    // The last member names the panel that holds the text, and the geometry then counts from that
    // panel's corner. Without it the text belongs to the screen itself.
    s.fixedTexts = {{"heading", " Boarding ", {8, 4, 100, 16}}, {"note", "Cash only", {6, 90, 120, 16}, "group"}};
    // Covers four placings: a label put before its box at a given width, a label with its own
    // rectangle, a labelled box without geometry that the panel's form lays out, and a box in the
    // panel that keeps its own geometry.
    s.controls = {labelBefore(labelledBox("name", "NAME", ControlKind::Edit, "Customers Name", {120, 30, 140, 22}), 100),
                  labelAt(labelledBox("phone", "PHONE", ControlKind::Edit, "Phone", {60, 200, 100, 22}), {8, 203, 48, 16}),
                  inside(labelledBox("cell", "CELL", ControlKind::Edit, "Cell"), "group"),
                  inside(bound("dogname", "DOG_NAME", ControlKind::Edit, "Dogs Name", {140, 90, 100, 22}), "group")};
    open(s);

    const auto label = [this](const char* name) { return control<QLabel>(name); };
    // The box starts at 120 and the label is 100 wide with a gap of 6, so its left edge is 120 - 6
    // - 100 = 14. It takes its top and height from the box.
    QCOMPARE(label("namelabel")->geometry(), QRect(14, 30, 100, 22));
    QCOMPARE(label("namelabel")->alignment(), Qt::AlignRight | Qt::AlignVCenter);
    QCOMPARE(label("phonelabel")->geometry(), QRect(8, 203, 48, 16));
    QCOMPARE(label("phonelabel")->alignment(), Qt::AlignLeft | Qt::AlignVCenter);
    // The buddy ties the label to its box, so a label shortcut would move the focus there.
    QCOMPARE(label("phonelabel")->buddy(), control("phone"));

    QCOMPARE(label("heading")->geometry(), QRect(8, 4, 100, 16));
    QCOMPARE(label("heading")->accessibleName(), QString("Boarding"));
    QCOMPARE(label("note")->parentWidget(), control("group"));
    QCOMPARE(label("groupcaption")->parentWidget(), control("group"));
    // The width is the panel's 260 less the side margins of 6 and 6, which gives 248. The caption
    // runs from 2 to 18 and so ends above the first row at 20.
    QCOMPARE(label("groupcaption")->geometry(), QRect(6, 2, 248, 16));
    QCOMPARE(label("groupcaption")->text(), QString(" Customer "));
    QCOMPARE(label("groupcaption")->accessibleName(), QString("Customer"));

    // The group's row: the label, then its box, below the caption; a box with a place of its
    // own and no label stays where it was put.
    QWidget* cell = control("cell");
    QCOMPARE(cell->parentWidget(), control("group"));
    // A range rather than an exact position, because the row's height depends on the fonts and
    // style in use. Only the top margin of 20 is fixed.
    QVERIFY2(cell->y() >= 20 && cell->y() < 20 + cell->height(), "the first row starts below the caption");
    const QRect cellLabel = label("celllabel")->geometry();
    QVERIFY(cellLabel.right() < cell->x());
    // Label and box may differ in height, so it is the label's middle that must fall within the
    // box.
    QVERIFY(cellLabel.center().y() >= cell->y() && cellLabel.center().y() <= cell->geometry().bottom());
    QCOMPARE(control("dogname")->geometry(), QRect(140, 90, 100, 22));
  }

  // Each value comes from a different source: the current day, a fixed text and a preference. Only
  // DATE_IN has a box here, so SEX and CELL show that the values reach the record even when no
  // control displays them.
  void addStartsWithTheDeclaredValues() {
    ScreenDefinition s = penProbe();
    s.valuesOnAdd = {{"DATE_IN", ValueOnAdd::From::Today},
                     {"SEX", ValueOnAdd::From::Text, "Female"},
                     {"CELL", ValueOnAdd::From::Preference, "PHOTO"}};
    s.controls = {{.objectName = "datein", .field = "DATE_IN", .kind = ControlKind::Date, .caption = "Date In",
                   .geometry = {8, 4, 200, 22}}};
    open(s);
    click("addbtn");
    QCOMPARE(control<DateBox>("datein")->date(), std::optional<QDate>(QDate::currentDate()));
    click("savebtn");
    // Joined into one string so that a failure prints the text of the unexpected messages.
    QCOMPARE(db->log().boxes().join('|'), QString());
    QCOMPARE(table().recordCount(), 1);
    QCOMPARE(table().text("DATE_IN"), QDate::currentDate().toString(Qt::ISODate).toStdString());
    QCOMPARE(table().text("SEX"), std::string("Female"));
    QCOMPARE(table().text("CELL"), std::string("n"));
  }

  // The Whole box refuses both fractions and negatives, while the Number box on FEMALE refuses 2.5
  // but accepts -1. An empty list of boxes means that the save must go through.
  void wholeNumberBoxes_data() {
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QStringList>("boxes");
    QTest::newRow("count") << "males" << "3" << "3" << QStringList{};
    QTest::newRow("count, fraction") << "males" << "2.5" << "" << QStringList{"Error Males: '2.5' is not a count, such as 3."};
    QTest::newRow("count, negative") << "males" << "-1" << "" << QStringList{"Error Males: '-1' is not a count, such as 3."};
    QTest::newRow("small integer, fraction") << "females" << "2.5" << ""
                                             << QStringList{"Error Females: '2.5' is not a whole number, such as 3."};
    QTest::newRow("small integer, negative") << "females" << "-1" << "-1" << QStringList{};
  }
  void wholeNumberBoxes() {
    QFETCH(QString, box);
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    QFETCH(QStringList, boxes);
    ScreenDefinition s = penProbe();
    s.mainTable = "Mates";
    s.controls = {{.objectName = "males", .field = "MALE", .kind = ControlKind::Whole, .caption = "Males",
                   .geometry = {8, 4, 60, 22}},
                  {.objectName = "females", .field = "FEMALE", .kind = ControlKind::Number, .caption = "Females",
                   .geometry = {8, 30, 60, 22}}};
    open(s);
    click("addbtn");
    type(box, typed);
    click("savebtn");
    QCOMPARE(db->log().boxes(), boxes);
    // A refused save must leave the screen in Add so the entry can be corrected. For "2.5" in
    // males that means one error box, mode Add and an empty MALE. For "3" it means no box, mode
    // Browse and a stored "3".
    QCOMPARE(screen->mode(), boxes.isEmpty() ? Mode::Browse : Mode::Add);
    QCOMPARE(QString::fromStdString(table().text(box == "males" ? "MALE" : "FEMALE")), stored);
  }

  // Five clicks give three messages. First on Ann speaks, next moves to Bob silently, next again
  // reports the last record, previous returns to Ann silently, and previous again reports the
  // first. Both texts about the first record therefore have to stay separate.
  void firstAndPreviousHaveTheirOwnTexts() {
    db->append(db->data().pens, {{{"NAME", "Ann"}}, {{"NAME", "Bob"}}});
    ScreenDefinition s = penProbe();
    s.texts.firstRecord = "This is the first Record.";
    s.texts.previousReachedFirst = "You are at the First Record.";
    s.texts.nextReachedLast = "You are at the Last Record.";
    open(s);
    click("firstbtn");
    click("nextbtn");
    click("nextbtn");
    click("previousbtn");
    click("previousbtn");
    QCOMPARE(db->log().boxes(), (QStringList{"Message This is the first Record.", "Message You are at the Last Record.",
                                             "Message You are at the First Record."}));
  }

  void fixedListShowsAValueItDoesNotOffer() {
    db->append(db->data().pens, {{{"NAME", "Ann"}, {"SEX", "Bitch"}}, {{"NAME", "Bob"}, {"SEX", "Male"}}});
    ScreenDefinition s = penProbe();
    s.controls = {{.objectName = "sex", .field = "SEX", .kind = ControlKind::Fixed, .caption = "Dog Sex",
                   .geometry = {8, 4, 100, 22}, .items = {"Male", "Female"}}};
    open(s);
    auto* sex = control<QComboBox>("sex");
    // No entry is selected, which is what lets the combo box show its placeholder text, here the
    // stored value.
    QCOMPARE(sex->currentIndex(), -1);
    QCOMPARE(sex->placeholderText(), QString("Bitch"));
    QCOMPARE(sex->toolTip(), QString("\"Bitch\" is not in the list."));
    QVERIFY(sex->font().italic());
    // Saving without touching the box must keep "Bitch". If the empty selection were written back,
    // merely editing a record would erase its value.
    click("editbtn");
    click("savebtn");
    QCOMPARE(table().text("SEX"), std::string("Bitch"));
    click("nextbtn");
    QCOMPARE(sex->currentText(), QString("Male"));
    // The same widget serves every record, so the hint and the italics must be cleared once a
    // listed value is shown.
    QVERIFY(sex->toolTip().isEmpty());
    QVERIFY(!sex->font().italic());
  }

  // The three pups cover the three outcomes. Pup 1 has L2 and finds Bella, who has no picture, so
  // the placeholder shows. Pup 2 has L1 and finds Ace with the red picture. Pup 3 has L9, which
  // matches no mating at first.
  void boxesShowALinkedRecord() {
    const QString red = db->writePicture("red.png", "PNG", Qt::red);
    db->append(db->data().Mates, {{{"LIT_NUMBER", "L1"}, {"DAM", "Ace"}, {"F_IMAGE", red.toStdString()}},
                                  {{"LIT_NUMBER", "L2"}, {"DAM", "Bella"}}});
    db->append(db->data().Pups, {{{"NAME", "Pup 1"}, {"LIT_NUMBER", "L2"}},
                                 {{"NAME", "Pup 2"}, {"LIT_NUMBER", "L1"}},
                                 {{"NAME", "Pup 3"}, {"LIT_NUMBER", "L9"}}});
    ScreenDefinition s = penProbe();
    s.mainTable = "Pups";
    s.otherTables = {"Dogdef", "Mates"};
    // Both boxes share this link: the Mates record whose LIT_NUMBER equals the pup's own
    // LIT_NUMBER supplies the field to show.
    const FieldLink litter{"Mates", "LIT_NUMBER", "LIT_NUMBER"};
    s.controls = {{.objectName = "matingdam", .field = "DAM", .kind = ControlKind::Display, .caption = "Dam",
                   .geometry = {8, 4, 200, 22}, .link = litter},
                  {.objectName = "damimage", .field = "F_IMAGE", .kind = ControlKind::Picture, .caption = "Dam",
                   .geometry = {8, 30, 60, 60}, .placeholderTable = "Dogdef", .placeholderField = "EXAMPLE",
                   .link = litter}};
    open(s);
    auto* dam = control<QLineEdit>("matingdam");
    QCOMPARE(dam->text(), QString("Bella"));
    QCOMPARE(control<PictureBox>("damimage")->file(), db->placeholder());
    click("nextbtn");
    QCOMPARE(dam->text(), QString("Ace"));
    QCOMPARE(control<PictureBox>("damimage")->file(), red);
    click("nextbtn");
    // With no match the box must go blank rather than keep Ace from the previous pup.
    QCOMPARE(dam->text(), QString());
    // Read-only, and never written: the pup's own DAM stays empty.
    click("editbtn");
    QVERIFY(dam->isReadOnly());
    click("savebtn");
    QCOMPARE(table().text("DAM"), std::string());
    // A mating added since the map was read is found.
    Table& mates = db->data().Mates;
    QVERIFY(mates.append().ok());
    QVERIFY(mates.setText("LIT_NUMBER", "L9").ok());
    QVERIFY(mates.setText("DAM", "Cora").ok());
    QVERIFY(mates.post().ok());
    // Pup 3 is already current, so the screen has to leave it and come back before the box looks
    // up the link again.
    click("firstbtn");
    click("lastbtn");
    QCOMPARE(dam->text(), QString("Cora"));
  }

  void editKindsAndWhatEachMayChange() {
    // An edit kind narrows Mode::Edit. Listing the mode with a kind permits only that sort of
    // edit.
    constexpr EditKind kDesc{"Desc"}, kData{"Data"};
    db->append(db->data().pens, {{{"NAME", "Ann"}}});
    ScreenDefinition s = penProbe();
    // The two edit buttons start the same action with different kinds. The third button has no
    // action of its own, so its click ends up in Probe::toolButtonClick.
    s.toolBar = standardToolBar({{.name = "desceditbtn", .label = "Edit Desc", .icon = "edit",
                                  .action = ToolAction::Edit, .usableIn = {Mode::Browse}, .editKind = kDesc},
                                 {.name = "dataeditbtn", .label = "Edit Data", .icon = "edit",
                                  .action = ToolAction::Edit, .usableIn = {Mode::Browse}, .editKind = kData},
                                 {.name = "describebtn", .label = "Describe", .icon = "edit",
                                  .usableIn = {{Mode::Edit, kDesc}}}});
    // Panels are counted from 0, so panel(2) below is the "{editmode}" one.
    s.statusBar.panels = {"{name}", "{mode}", "{editmode}", "{position}"};
    s.controls = {{.objectName = "name", .field = "NAME", .caption = "Customers Name", .geometry = {8, 4, 200, 22},
                   .editableIn = {Mode::Add, {Mode::Edit, kDesc}}},
                  {.objectName = "deposit", .field = "DEPOSIT", .kind = ControlKind::Money, .caption = "Deposit",
                   .geometry = {8, 30, 90, 22}, .editableIn = {Mode::Add, {Mode::Edit, kData}}}};
    open(s);
    click("desceditbtn");
    QCOMPARE(screen->editmode().text(), QString("Desc"));
    QCOMPARE(screen->statusbar()->panel(2), QString("Desc"));
    QVERIFY(!control<QLineEdit>("name")->isReadOnly());
    QVERIFY(control<QLineEdit>("deposit")->isReadOnly());
    QVERIFY(screen->button("describebtn")->isEnabled());
    // The description prompt is an input box the test answers.
    db->log().inputAnswers = {"Kennel food"};
    click("describebtn");
    QCOMPARE(db->log().boxes(), QStringList{"Input Enter a Description"});
    // The box already shows the new text although the record is not saved yet, which proves the
    // reload in toolButtonClick.
    QCOMPARE(control<QLineEdit>("name")->text(), QString("Kennel food"));
    click("savebtn");
    QCOMPARE(table().text("NAME"), std::string("Kennel food"));
    // Saving must also clear the kind. The next edit button is usable only in Browse and sets a
    // kind of its own.
    QCOMPARE(screen->editmode().text(), QString());
    click("dataeditbtn");
    QCOMPARE(screen->editmode().text(), QString("Data"));
    QVERIFY(control<QLineEdit>("name")->isReadOnly());
    QVERIFY(!control<QLineEdit>("deposit")->isReadOnly());
    // The mode is Edit again, but the kind is Data, so a button limited to the Desc kind stays
    // off.
    QVERIFY(!screen->button("describebtn")->isEnabled());
  }

  void clicksOnADisplayedAmountReachTheScreen() {
    db->append(db->data().pens, {{{"NAME", "Ann"}, {"TOTAL", "12.50"}}});
    ScreenDefinition s = penProbe();
    s.controls = {{.objectName = "total", .field = "TOTAL", .kind = ControlKind::Display, .caption = "Total",
                   .geometry = {8, 4, 90, 22}, .reportsClicks = true}};
    Probe& probe = *open(s);
    QTest::mouseClick(control("total"), Qt::LeftButton);
    QCOMPARE(probe.clicks, QStringList{"total"});
  }

  void rulesAtAMomentTheScreenNames() {
    db->append(db->data().pens, {{{"NAME", "Ann"}}});
    // The rule captures this by reference, so changing it alters the rule's next answer without
    // rebuilding the screen. The change alone does nothing until the rule is run.
    bool shown = false;
    ScreenDefinition s = penProbe();
    s.panels = {{.name = "columns", .geometry = {8, 60, 100, 40}}};
    s.rules = {{.controls = {"columns"},
                .test = [&shown](const RuleInput&) -> std::optional<bool> { return shown; },
                .moments = ControlRule::Named,
                .named = {"showcolumns"}}};
    Probe& probe = *open(s);
    QVERIFY(control("columns")->isVisible());  // no rule ran at opening
    probe.applyRules("showcolumns");
    QVERIFY(!control("columns")->isVisible());
    shown = true;
    // The rule would now answer true, so the panel staying hidden proves that a moment with
    // another name does not run it.
    probe.applyRules("othermoment");
    QVERIFY(!control("columns")->isVisible());
    probe.applyRules("showcolumns");
    QVERIFY(control("columns")->isVisible());
  }

  void aPreferenceRestsAButton() {
    db->append(db->data().pens, {{{"NAME", "Ann"}}});
    ScreenDefinition s = penProbe();
    // Both conditions must hold: PHOTO equals "n" and the mode is Edit. The preference holds
    // throughout this test, so only the change of mode turns the button off and on.
    s.button("mailbtn").offWhen = PreferenceOff{"PHOTO", "n", {Mode::Edit}};
    open(s);
    QVERIFY(screen->button("mailbtn")->isEnabled());
    click("editbtn");
    QVERIFY(!screen->button("mailbtn")->isEnabled());
    click("savebtn");
    QVERIFY(screen->button("mailbtn")->isEnabled());
  }

  // A limit of 0 means all records, and 3 picks the third one added, Bella. By date the order is
  // Bella in 2018, Rex in 2019 and Ace in 2021, which differs from both the stored and the name
  // order, so no row can pass by using the wrong order.
  void reportOrders_data() {
    QTest::addColumn<QString>("tag");
    QTest::addColumn<QString>("sortField");
    QTest::addColumn<int>("only");
    QTest::addColumn<QStringList>("names");
    QTest::newRow("as shown") << "" << "" << 0 << QStringList{"Rex", "Ace", "Bella"};
    QTest::newRow("index tag") << "REG_NAME" << "" << 0 << QStringList{"Ace", "Bella", "Rex"};
    QTest::newRow("by date") << "" << "BIRTH_DATE" << 0 << QStringList{"Bella", "Rex", "Ace"};
    QTest::newRow("one record") << "" << "" << 3 << QStringList{"Bella"};
  }
  void reportOrders() {
    QFETCH(QString, tag);
    QFETCH(QString, sortField);
    QFETCH(int, only);
    QFETCH(QStringList, names);
    db->append(db->data().Dams, {{{"REG_NAME", "Rex"}, {"BIRTH_DATE", "2019-05-01"}},
                                 {{"REG_NAME", "Ace"}, {"BIRTH_DATE", "2021-01-01"}},
                                 {{"REG_NAME", "Bella"}, {"BIRTH_DATE", "2018-12-31"}}});
    Table& dams = db->data().Dams;
    QVERIFY(dams.open().ok());
    // Leaves the table on record 3, a position the checks after end() can recognise.
    dams.last();
    TableReportSource source(dams, {.tag = tag.toStdString(), .sortField = sortField.toStdString(), .onlyRecNo = only});
    // Reading happens between begin and end, with positions counted from 0. end() must run before
    // the checks on the table's state.
    source.begin();
    QStringList read;
    for (int i = 0; i < source.count(); ++i) {
      source.moveTo(i);
      read << source.text("REG_NAME");
    }
    source.end();
    QCOMPARE(read, names);
    // A report borrows the screen's table, so afterwards it has to be back on record 3 with no
    // index tag selected, whatever order was used for reading.
    QCOMPARE(dams.recNo(), 3);
    QCOMPARE(QString::fromStdString(dams.selectedTag()), QString());
    dams.close();
  }

  // The waiting list prints by request date, many to a page with a picture each; "Current
  // Record" prints the one shown.
  void listReports_data() {
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QStringList>("printed");
    QTest::newRow("all") << "All" << QStringList{"Early Ann", "Middle Bob", "Late Cy"};
    QTest::newRow("current") << "Current" << QStringList{"Middle Bob"};
  }
  void listReports() {
    QFETCH(QString, entry);
    QFETCH(QStringList, printed);
    const QString red = db->writePicture("red.png", "PNG", Qt::red);
    // Added from latest to earliest, so printing in stored order would fail the "All" row. Only
    // Middle Bob has a picture, and the other two must fall back to the placeholder.
    db->append(db->data().Wlists, {{{"NAME", "Late Cy"}, {"DATE", "2024-03-01"}},
                                   {{"NAME", "Middle Bob"}, {"DATE", "2024-02-01"}, {"SPARE_9", red.toStdString()}},
                                   {{"NAME", "Early Ann"}, {"DATE", "2024-01-01"}}});
    ScreenDefinition s = penProbe();
    s.mainTable = "Wlists";
    // The layout is a function of the preferences table, from which it takes the placeholder
    // picture's file.
    s.report = {.layout = [](const Table& preferences) {
                  return waitingList(QString::fromStdString(preferences.text("EXAMPLE")));
                },
                .sortField = "DATE",
                .list = true};
    s.button("printbtn").menu->entries = {{MenuEntry::Action::PrintCurrent, "Current"},
                                          {MenuEntry::Action::PrintAll, "All"}};
    open(s);
    // Middle Bob is first neither in stored order nor by date, so the "Current" row cannot pass by
    // printing whichever record comes first.
    click("nextbtn");
    QCOMPARE(table().text("NAME"), std::string("Middle Bob"));
    const QString pdf = db->path("list.pdf");
    // Must be set before the menu action is triggered, as it directs the print to this file, which
    // the tools below then read.
    qputenv("TOBRIN_PRINT_PDF", pdf.toLocal8Bit());
    for (QAction* action : screen->printermenu()->actions())
      if (action->text() == entry) action->trigger();
    // The newline in the pattern keeps counts such as 10 or 12 from passing as 1.
    QVERIFY(runTool("pdfinfo", {pdf}).contains(QRegularExpression("Pages:\\s+1\\n")));
    QStringList lines = runTool("pdftotext", {"-layout", pdf, "-"}).split('\n', Qt::SkipEmptyParts);
    // Blank lines are removed a second time because a line of spaces, or the form feed pdftotext
    // puts at the end of a page, becomes empty only after trimming.
    for (QString& line : lines) line = line.trimmed();
    lines.removeAll(QString());
    QCOMPARE(lines, printed);
    // A picture on each line: the record's own or the placeholder.
    const int images = int(runTool("pdfimages", {"-list", pdf}).count(QRegularExpression("\\n\\s*1\\s+\\d+\\s+image")));
    QCOMPARE(images, int(printed.size()));
    // Printing the whole list must not move the screen off the record it was showing.
    QCOMPARE(table().text("NAME"), std::string("Middle Bob"));
  }

  // The dialog is editable as soon as it is shown, with no edit button. A refused value keeps it
  // open, and an accepted one saves and closes it.
  void singleRecordDialog() {
    RecordDialog dialog(db->data(), {.formName = "gestationprobe_form",
                                     .accessibleName = "Gestation Period",
                                     .title = "Gestation",
                                     .table = "Dogdef",
                                     .boxes = {{.objectName = "gest", .field = "GEST", .kind = ControlKind::Whole,
                                                .caption = "Gestation Period"}}});
    dialog.show();
    auto* gest = dialog.findChild<QLineEdit*>("gest");
    QVERIFY(!gest->isReadOnly());
    gest->selectAll();
    QTest::keyClicks(gest, "6.5");
    dialog.findChild<QPushButton*>("savebtn")->click();
    QCOMPARE(db->log().boxes(), QStringList{"Error Gestation Period: '6.5' is not a count, such as 3."});
    QVERIFY(dialog.isVisible());
    // The refused "6.5" is still in the box, so it has to be selected for "63" to replace it.
    gest->selectAll();
    QTest::keyClicks(gest, "63");
    dialog.findChild<QPushButton*>("savebtn")->click();
    QVERIFY(!dialog.isVisible());
    // Read back from the table itself, since a closed dialog alone does not prove that the value
    // was stored.
    Table& dogdef = db->data().Dogdef;
    QVERIFY(dogdef.open().ok());
    QCOMPARE(dogdef.text("GEST"), std::string("63"));
    dogdef.close();
  }
};

// The test class is declared in a .cpp file, so the moc output has to be included here, after the
// class. Without it the class's meta-object code would be missing when linking.
TOBRIN_TEST_MAIN("screen_capabilities", ScreenCapabilitiesTest)
#include "test_screen_capabilities.moc"
