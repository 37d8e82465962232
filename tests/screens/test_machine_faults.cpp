// Faults of the record-screen machine found by using the register screens as a new user
// would, each shown where it was found (the dam screen) or on a small screen declared here:
// a value still typed when Save is clicked, a refused value and what follows it, a screen
// over a table the program lacks, the hint of a drop-down marked "not in the list", Abort,
// a bad amount saved, tab captions cut short, and Space on a screen's own push button.

#include <QAbstractItemView>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "tests/runner/test_main.h"
#include "data/table.h"
#include "screen_fixture.h"
#include "screens/machine/field_binder.h"
#include "screens/machine/field_widgets.h"
#include "screens/machine/record_screen.h"
#include "screens/register/register_screen.h"
#include "screens/screen_registry.h"
#include "screens/machine/status_panels.h"

using namespace tobrin;
using namespace tobrin::testing;

namespace {

const QString kLongName = "Champion Kennelhill's Very Long Registered Name Of Sixty";  // more than DAM holds

// A mating-like screen: the dam drop-down copies the chosen dog's picture; a breed
// drop-down with a hint; a money box; picks that reach the screen are recorded.
ScreenDefinition matingProbe(std::string mainTable = "Mates") {
  ScreenDefinition s;
  s.formName = "matingprobe_form";
  s.statusName = "Mating";
  s.mainTable = std::move(mainTable);
  s.otherTables = {"Dogdef"};
  s.listTables = {"Dogs", "Breed"};
  s.hints = {{"breed", "Pick the breed of the litter ..."}};
  s.controls = {
      {.objectName = "dam", .field = "DAM", .kind = ControlKind::Lookup, .caption = "Dam",
       .geometry = {8, 4, 300, 22}, .listTable = "Dogs", .listField = "NAME", .copyOnPick = {{"IMAGE", "F_IMAGE"}}},
      {.objectName = "breed", .field = "PUPBREED", .kind = ControlKind::Lookup, .caption = "Breed",
       .geometry = {8, 30, 300, 22}, .listTable = "Breed", .listField = "BREED_LIST"},
      {.objectName = "males", .field = "MALE", .kind = ControlKind::Whole, .caption = "Males",
       .geometry = {8, 56, 60, 22}},
  };
  return s;
}

class MatingProbe : public RecordScreen {
 public:
  explicit MatingProbe(Shell& shell, std::string mainTable = "Mates")
      : RecordScreen(shell, matingProbe(std::move(mainTable))) {}
  QStringList picks;

 protected:
  void fieldCloseUp(const FieldBinding& binding, bool picked) override {
    RecordScreen::fieldCloseUp(binding, picked);
    picks << binding.objectName + (picked ? " picked" : " not picked");
  }
};

// A boarding-like screen with an amount.
ScreenDefinition amountProbe() {
  ScreenDefinition s;
  s.formName = "amountprobe_form";
  s.statusName = "Boarding";
  s.mainTable = "pens";
  s.otherTables = {"Dogdef"};
  s.controls = {{.objectName = "name", .field = "NAME", .caption = "Customers Name", .geometry = {8, 4, 200, 22}},
                {.objectName = "deposit", .field = "DEPOSIT", .kind = ControlKind::Money, .caption = "Deposit Paid",
                 .geometry = {8, 30, 90, 22}}};
  return s;
}

}  // namespace

class MachineFaultsTest : public QObject, ScreenFixture<> {
  Q_OBJECT

  void openDam(const Rows& rows = {}) {
    if (!rows.empty()) db->append(db->data().Dams, rows);
    open<RegisterScreen>(*registerDefinition("dam_form"));
  }
  // The line a box is typed into: a date box's editor, a drop-down's line, the box itself.
  QLineEdit* typingLine(const QString& box) const {
    if (auto* date = screen->findChild<DateBox*>(box)) return date->editor();
    if (auto* lookup = screen->findChild<LookupBox*>(box)) return lookup->lineEdit();
    return control<QLineEdit>(box);
  }
  // Types into a box without leaving it, as a user does before clicking a tool button
  // (which takes no focus).
  void typeInto(const QString& box, const QString& text) {
    QLineEdit* line = typingLine(box);
    line->selectAll();
    QTest::keyClicks(line, text);
    if (QWidget* popup = QApplication::activePopupWidget()) popup->hide();
  }

 private slots:
  void init() {
    start();
    db->append(db->data().Dogs, {{{"NAME", "Ch. Lady Grey"}, {"IMAGE", db->writePicture("lady.png", "PNG", Qt::red).toStdString()}},
                                 {{"NAME", kLongName.toStdString()}, {"IMAGE", "long.png"}}});
  }

  void cleanup() { stop(); }

  // Save stored only number boxes: a date or a name still being typed was lost while Save
  // reported success.
  void saveStoresWhatIsStillTyped_data() {
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("picture");
    QTest::newRow("born") << "DBEdit55" << DateBox::shortForm(QDate(2019, 7, 4)) << "BIRTH_DATE" << "2019-07-04"
                          << "";
    QTest::newRow("registered name typed in full") << "RegLookupBox" << "Ch. Lady Grey" << "REG_NAME"
                                                   << "Ch. Lady Grey" << "lady.png";
    QTest::newRow("registered name in other capitals") << "RegLookupBox" << "ch. lady grey" << "REG_NAME"
                                                       << "Ch. Lady Grey" << "lady.png";
  }
  void saveStoresWhatIsStillTyped() {
    QFETCH(QString, box);
    QFETCH(QString, typed);
    QFETCH(QString, field);
    QFETCH(QString, stored);
    QFETCH(QString, picture);
    openDam({{{"REG_NAME", "Old One"}}});
    click("addbtn");
    typeInto(box, typed);
    click("savebtn");
    QCOMPARE(db->log().boxes().join('|'), QString());
    QCOMPARE(screen->mode(), Mode::Browse);
    QCOMPARE(table().recordCount(), 2);
    QCOMPARE(QString::fromStdString(table().text(field.toStdString())), stored);
    // The dog named brings its picture, as a pick does.
    if (!picture.isEmpty())
      QCOMPARE(QString::fromStdString(table().text("IMAGE_NAME")), db->path(picture));
  }

  // A text that cannot be stored stops the save with one message naming the box; the text
  // stays where the user typed it, the focus there.
  void saveRefusesATypedTextItCannotStore_data() {
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");
    QTest::newRow("not a date") << "DBEdit55" << "soon" << "Error Born: 'soon' is not a date; type it as " + DateBox::examples();
    QTest::newRow("not in the dog list") << "RegLookupBox" << "Nobody Here"
                                         << "Error Reg. Name: 'Nobody Here' is not in the list.";
  }
  void saveRefusesATypedTextItCannotStore() {
    QFETCH(QString, box);
    QFETCH(QString, typed);
    QFETCH(QString, message);
    openDam({{{"REG_NAME", "Old One"}}});
    click("addbtn");
    typeInto(box, typed);
    click("savebtn");
    QCOMPARE(db->log().boxes(), QStringList{message});
    QCOMPARE(screen->mode(), Mode::Add);
    QCOMPARE(table().state(), Table::State::Insert);
    QCOMPARE(typingLine(box)->text(), typed);
    QVERIFY(screen->focusWidget() == typingLine(box) || screen->focusWidget() == control(box));
  }

  // A refused date went back to the stored one, so the next save "succeeded" over a value
  // the user no longer saw; the refused text now stays, and Save refuses it again.
  void refusedTextStaysInItsBox() {
    openDam({{{"REG_NAME", "Lady"}, {"BIRTH_DATE", "2020-03-14"}}});
    click("editbtn");
    typeInto("DBEdit55", "soon");
    emit typingLine("DBEdit55")->editingFinished();
    QCOMPARE(db->log().boxes(), QStringList{"Error Born: 'soon' is not a date; type it as " + DateBox::examples()});
    QCOMPARE(typingLine("DBEdit55")->text(), QString("soon"));
    QCOMPARE(table().text("BIRTH_DATE"), std::string("2020-03-14"));
    click("savebtn");
    QCOMPARE(db->log().boxes().last(), "Error Born: 'soon' is not a date; type it as " + DateBox::examples());
    QCOMPARE(screen->mode(), Mode::Edit);
    // Mended, it saves.
    typeInto("DBEdit55", DateBox::shortForm(QDate(2021, 1, 2)));
    click("savebtn");
    QCOMPARE(screen->mode(), Mode::Browse);
    QCOMPARE(table().text("BIRTH_DATE"), std::string("2021-01-02"));
  }

  // A pick the field could not hold still copied the dog's picture and told the screen
  // that a dog was picked. The refused name stays shown, and Save says why it cannot store it.
  void refusedPickRunsNoFollowUps() {
    db->append(db->data().Mates, {{{"DAM", "Old Dam"}, {"F_IMAGE", "old.png"}}});
    auto& probe = *open<MatingProbe>();
    click("editbtn");
    pick("dam", kLongName);
    QCOMPARE(db->log().boxes().size(), 1);
    QVERIFY2(db->log().boxes().first().contains("characters long"), qPrintable(db->log().boxes().first()));
    QCOMPARE(control<LookupBox>("dam")->currentText(), kLongName);
    QCOMPARE(table().text("F_IMAGE"), std::string("old.png"));
    QCOMPARE(probe.picks, QStringList{"dam not picked"});
    click("savebtn");
    QCOMPARE(db->log().boxes().size(), 2);
    QCOMPARE(screen->mode(), Mode::Edit);
    // A pick that is stored brings the picture and counts as picked.
    pick("dam", "Ch. Lady Grey");
    QCOMPARE(QString::fromStdString(table().text("F_IMAGE")), db->path("lady.png"));
    QCOMPARE(probe.picks, (QStringList{"dam not picked", "dam picked"}));
    click("savebtn");
    QCOMPARE(screen->mode(), Mode::Browse);
    QCOMPARE(table().text("DAM"), std::string("Ch. Lady Grey"));
  }

  // A definition naming a table the program lacks opened a half-built screen silently.
  void aScreenOverAnUnknownTableRefusesToOpen() {
    screen = std::make_unique<MatingProbe>(*shell, "Kennels");
    screen->show();
    QCOMPARE(db->log().boxes(),
             QStringList{"Error The screen matingprobe_form cannot be opened: the program has no table named "
                         "\"Kennels\"."});
    QTRY_VERIFY(!screen->isVisible());
  }

  // Marking a stored breed as not in the list wiped the box's hint, for good.
  void notInListMarkKeepsTheHint() {
    db->append(db->data().Breed, {{{"BREED_LIST", "Beagle"}}});
    db->append(db->data().Mates, {{{"PUPBREED", "Whippet"}}, {{"PUPBREED", "Beagle"}}});
    open<MatingProbe>();
    auto* breed = control<LookupBox>("breed");
    QTRY_COMPARE(breed->toolTip(), QString("Pick the breed of the litter ...\n\"Whippet\" is not in the list."));
    click("nextbtn");
    QCOMPARE(breed->toolTip(), QString("Pick the breed of the litter ..."));
  }

  // Abort left the screen on the last record instead of the one shown before Add.
  void abortReturnsToTheRecordShownBeforeAdd() {
    openDam({{{"REG_NAME", "Ace"}}, {{"REG_NAME", "Bella"}}, {{"REG_NAME", "Cora"}}});
    click("nextbtn");
    click("addbtn");
    click("abortbtn");
    QCOMPARE(table().recordCount(), 3);
    QCOMPARE(table().text("REG_NAME"), std::string("Bella"));
    QCOMPARE(screen->statusbar()->panel(2), QString("2 of 3"));
  }

  // The error box of a refused amount takes the focus from the box, which read as leaving
  // it: a second message for the same amount.
  void badAmountThenSaveIsOneMessage() {
    db->append(db->data().pens, {{{"NAME", "Ann"}}});
    open(amountProbe());
    screen->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(screen.get()));
    setBoxInterceptor([this](BoxKind, const QString& text) {
      db->log().events << "Box " + text;
      if (QWidget* focused = QApplication::focusWidget()) focused->clearFocus();  // as a modal box does
      return true;
    });
    click("editbtn");
    auto* deposit = control<NumberBox>("deposit");
    deposit->setFocus();
    QTest::keyClicks(deposit, "1x");
    click("savebtn");
    QCOMPARE(db->log().boxes().size(), 1);
    QCOMPARE(screen->mode(), Mode::Edit);
    QVERIFY(table().isEmpty("DEPOSIT"));
  }

  // Six tabs did not fit the register screens: "Whelped by" hid behind scroll arrows.
  void everyTabShowsItsWholeCaption_data() {
    QTest::addColumn<QString>("form");
    for (const RegisterDefinition* kind : registers()) QTest::newRow(qPrintable(kind->formName)) << kind->formName;
  }
  void everyTabShowsItsWholeCaption() {
    QFETCH(QString, form);
    screen = std::make_unique<RegisterScreen>(*shell, *registerDefinition(form));
    screen->show();
    auto* pages = control<QTabWidget>("PageControl1");
    QTabBar* bar = pages->tabBar();
    for (int i = 0; i < bar->count(); ++i) {
      const QRect tab = bar->tabRect(i);
      QVERIFY2(tab.right() < pages->width(), qPrintable(bar->tabText(i)));
      QVERIFY2(tab.width() > bar->fontMetrics().horizontalAdvance(bar->tabText(i)), qPrintable(bar->tabText(i)));
    }
  }

  // Space on a push button of a screen's own (the ledger's "Spending...", the pups' "Customer-
  // Deposit") gave the Browse-mode warning and never pressed the button.
  void ownPushButtonsTakeSpaceInBrowseMode_data() {
    QTest::addColumn<QString>("form");
    for (const auto& [form, factory] : screenFactories()) QTest::newRow(qPrintable(form)) << form;
  }
  void ownPushButtonsTakeSpaceInBrowseMode() {
    QFETCH(QString, form);
    const std::unique_ptr<QDialog> window = screenFactories().at(form)(*shell);
    window->show();
    auto* record = qobject_cast<RecordScreen*>(window.get());
    if (!record) return;
    for (QPushButton* button : record->body()->findChildren<QPushButton*>()) {
      if (!button->isVisible() || !button->isEnabled() || record->binder().binding(button->objectName())) continue;
      int presses = 0;
      const auto counting = connect(button, &QPushButton::clicked, this, [&] { ++presses; });
      // A button may open a window of its own, shown modally: it is closed at once.
      QTimer::singleShot(0, this, [] {
        if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
      });
      button->setFocus();
      QTest::keyClick(button, Qt::Key_Space);
      disconnect(counting);
      QVERIFY2(presses == 1, qPrintable(button->objectName()));
      QVERIFY2(boxes().isEmpty(), qPrintable(boxes().join('\n')));
      QCOMPARE(record->mode(), Mode::Browse);
    }
  }
};

TOBRIN_TEST_MAIN("machine_faults", MachineFaultsTest)
#include "test_machine_faults.moc"
