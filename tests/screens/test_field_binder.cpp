// The bound controls of every kind, on a small record screen over "dams": what they show,
// that they change the record only while it is being edited, and the refusals.

#include <QAbstractItemView>
#include <QCheckBox>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>

#include "tests/runner/test_main.h"
#include "data/table.h"
#include "screen_fixture.h"
#include "screens/machine/field_binder.h"
#include "screens/machine/field_widgets.h"
#include "screens/machine/record_screen.h"

using namespace tobrin;
using namespace tobrin::testing;

namespace {

// Breed is listed among the other tables because the lookup control takes its entries from it,
// while Dams holds the records being shown.
ScreenDefinition probeDefinition() {
  ScreenDefinition screen;
  screen.formName = "probe_form";
  screen.statusName = "Probe";
  screen.mainTable = "Dams";
  screen.otherTables = {"Dogdef", "Breed"};
  screen.findField = "REG_NAME";
  return screen;
}

// The smallest screen that has one control of each tested kind. The captions matter beyond
// display: "Born" opens the date errors, "Breed" the list error, and "Owned" is the check box's
// accessible name.
class ProbeScreen : public RecordScreen {
 public:
  explicit ProbeScreen(Shell& shell) : RecordScreen(shell, probeDefinition()) {
    bind({
        {.objectName = "regname", .field = "REG_NAME", .kind = ControlKind::Edit, .caption = "Registered name"},
        {.objectName = "sex", .field = "SEX", .kind = ControlKind::Fixed, .caption = "Sex", .items = {"Male", "Female"}},
        {.objectName = "owned", .field = "O_M", .kind = ControlKind::Check, .caption = "Owned"},
        {.objectName = "breed", .field = "BREED", .kind = ControlKind::Lookup, .caption = "Breed",
         .listTable = "Breed", .listField = "BREED_LIST"},
        {.objectName = "birth", .field = "BIRTH", .kind = ControlKind::Date, .caption = "Born"},
    });
    // Stacks the controls at 4, 32, 60, 88 and 116: 24 high with a gap of 4, so none covers
    // another. The widgets can be fetched by name only after bind() has been called.
    int top = 4;
    for (const char* name : {"regname", "sex", "owned", "breed", "birth"}) {
      binder().widget(name)->setGeometry(8, top, 300, 24);
      top += 28;
    }
  }

 protected:
  void printPages(int64_t, int64_t) override {}
};

// The same day as Lady's BIRTH text in init(); the two have to be changed together.
const QDate kBirth(2020, 3, 14);

}  // namespace

// Each row starts on Lady, whose values are all in the lists, with Queen behind her, whose sex and
// breed are not. The tests act on the controls through perform() or the binder, then compare the
// stored field and the log.
class FieldBinderTest : public QObject {
  Q_OBJECT

  std::unique_ptr<TestDatabase> db;
  std::unique_ptr<FakeShell> shell;
  std::unique_ptr<ProbeScreen> screen;

  // findChild also matches derived classes, so "breed" can be fetched as a QComboBox or as a
  // LookupBox. A wrong name or type gives null.
  template <typename W>
  W* control(const char* name) const {
    return screen->findChild<W*>(name);
  }
  Table& dams() const { return db->data().Dams; }

  // Works a control much as a user would, in whatever mode the screen is in. The check and fixed
  // actions ignore the value, and an unknown action does nothing, so a misspelt one shows up only
  // in the stored field.
  void perform(const QString& action, const QString& value) {
    if (action == "check") {
      control<QCheckBox>("owned")->click();
    } else if (action == "fixed") {
      // One step up from Female, the second entry, selects Male.
      QTest::keyClick(control<QComboBox>("sex"), Qt::Key_Up);
    } else if (action == "lookup") {
      // As the user picks: the list drops down, the entry is chosen and Enter closes it.
      auto* box = control<LookupBox>("breed");
      box->showPopup();
      box->view()->setCurrentIndex(box->model()->index(box->findText(value), 0));
      QTest::keyClick(box->view(), Qt::Key_Return);
      QCoreApplication::processEvents();
    } else if (action == "calendar") {
      control<DateBox>("birth")->pick(QDate::fromString(value, Qt::ISODate));
    } else if (action == "typed date") {
      QLineEdit* editor = control<DateBox>("birth")->editor();
      editor->selectAll();
      // Typing an empty text sends no keys and would leave the selected date in place, so clearing
      // it takes a Backspace.
      if (value.isEmpty()) QTest::keyClick(editor, Qt::Key_Backspace);
      QTest::keyClicks(editor, value);
      // Typing alone does not finish an edit: Qt sends this signal on Enter or loss of focus, so
      // it is emitted by hand to have the typed text taken over.
      emit editor->editingFinished();
    }
  }

 private slots:
  void init() {
    db = std::make_unique<TestDatabase>();
    shell = std::make_unique<FakeShell>(db->data(), db->log());
    // Toy Poodle X goes in last on purpose: one test expects it at the end of the drop-down,
    // another expects the Breed table to stand on its last record after it is picked.
    db->append(db->data().Breed, {{{"BREED_LIST", "Moor Beagle"}}, {{"BREED_LIST", "Fell Collie"}},
                                  {{"BREED_LIST", "Toy Poodle X"}}});
    db->append(dams(), {{{"REG_NAME", "Lady"}, {"SEX", "Female"}, {"O_M", "n"}, {"BREED", "Fell Collie"},
                         {"BIRTH", "2020-03-14"}},
                        {{"REG_NAME", "Queen"}, {"SEX", "Bitch"}, {"BREED", "Husky"}}});
    screen = std::make_unique<ProbeScreen>(*shell);
    screen->show();
    db->log().events.clear();
  }

  void cleanup() {
    if (screen && screen->isVisible()) screen->close();
    screen.reset();
    shell.reset();
    db.reset();
  }

  void showsTheRecord() {
    QCOMPARE(control<QLineEdit>("regname")->text(), QString("Lady"));
    QCOMPARE(control<QLineEdit>("regname")->maxLength(), 65);
    QCOMPARE(control<QComboBox>("sex")->currentText(), QString("Female"));
    QVERIFY(!control<QCheckBox>("owned")->isChecked());
    QCOMPARE(control<QComboBox>("breed")->currentText(), QString("Fell Collie"));
    // The list is read once the screen has painted.
    QTRY_COMPARE(control<QComboBox>("breed")->count(), int(db->data().Breed.recordCount()));
    // The text is compared before and after the list is read, because filling a combo box could
    // change its current entry.
    QCOMPARE(control<QComboBox>("breed")->currentText(), QString("Fell Collie"));
    QCOMPARE(control<QComboBox>("breed")->itemText(control<QComboBox>("breed")->count() - 1), QString("Toy Poodle X"));
    QCOMPARE(control<DateBox>("birth")->date(), std::optional<QDate>(kBirth));
    // Not focused, the box shows the field's display format.
    QCOMPARE(control<DateBox>("birth")->editor()->text(), QLocale().toString(kBirth, "ddd, MMMM dd, yyyy"));
    QCOMPARE(control<QCheckBox>("owned")->accessibleName(), QString("Owned"));
  }

  // Queen's "Bitch" is neither Male nor Female and "Husky" is not a listed breed, so both boxes
  // have no current entry instead of a wrong one. Her missing birth date gives an empty box.
  void valuesOutsideTheListsShowBlank() {
    screen->button("nextbtn")->click();
    QCOMPARE(control<QLineEdit>("regname")->text(), QString("Queen"));
    QCOMPARE(control<QComboBox>("breed")->currentIndex(), -1);
    QCOMPARE(control<QComboBox>("sex")->currentIndex(), -1);
    QCOMPARE(control<DateBox>("birth")->date(), std::nullopt);
    QVERIFY(control<DateBox>("birth")->editor()->text().isEmpty());
  }

  // In the browsing rows "stored" is Lady's original value. The check box and the fixed list
  // refuse silently, while the lookup and the calendar also give the mode warning.
  void changes_data() {
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("editing");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QStringList>("boxes");
    const QStringList none;
    const QStringList warning{kModeWarning};
    QTest::newRow("check box, editing") << "check" << "" << true << "O_M" << "y" << none;
    QTest::newRow("check box, browsing") << "check" << "" << false << "O_M" << "n" << none;
    QTest::newRow("fixed list, editing") << "fixed" << "" << true << "SEX" << "Male" << none;
    QTest::newRow("fixed list, browsing") << "fixed" << "" << false << "SEX" << "Female" << none;
    QTest::newRow("lookup, editing") << "lookup" << "Toy Poodle X" << true << "BREED" << "Toy Poodle X" << none;
    QTest::newRow("lookup, browsing") << "lookup" << "Toy Poodle X" << false << "BREED" << "Fell Collie" << warning;
    QTest::newRow("calendar, editing") << "calendar" << "2021-05-01" << true << "BIRTH" << "2021-05-01" << none;
    QTest::newRow("calendar, browsing") << "calendar" << "2021-05-01" << false << "BIRTH" << "2020-03-14"
                                        << warning;
    // The text is built with shortForm() so that the row does not depend on one date format being
    // in use.
    QTest::newRow("typed date") << "typed date" << DateBox::shortForm(QDate(2019, 12, 31)) << true << "BIRTH"
                                << "2019-12-31" << none;
    QTest::newRow("typed empty date") << "typed date" << "" << true << "BIRTH" << "" << none;
    QTest::newRow("typed non-date") << "typed date" << "soon" << true << "BIRTH" << "2020-03-14"
                                    << QStringList{"Error Born: 'soon' is not a date; type it as " + DateBox::examples()};
    // 31 cannot be a month whether the day or the month comes first, so this is refused in either
    // order, and the old date stays in the record.
    QTest::newRow("typed impossible date") << "typed date" << "31/31/2031" << true << "BIRTH" << "2020-03-14"
                                           << QStringList{"Error Born: '31/31/2031' is not a date; type it as " + DateBox::examples()};
  }
  void changes() {
    QFETCH(QString, action);
    QFETCH(QString, value);
    QFETCH(bool, editing);
    QFETCH(QString, field);
    QFETCH(QString, stored);
    QFETCH(QStringList, boxes);
    if (editing) screen->button("editbtn")->click();
    perform(action, value);
    QCOMPARE(QString::fromStdString(dams().text(field.toStdString())), stored);
    QCOMPARE(db->log().boxes(), boxes);
    if (!editing) {
      // A refused change must not have put the table into editing by itself.
      QCOMPARE(dams().state(), Table::State::Browse);
      // The control shows the record again, not what was picked.
      QVERIFY(screen->binder().load().ok());
    }
  }

  void controlsAreReadOnlyOnlyWhileBrowsing() {
    QVERIFY(control<QLineEdit>("regname")->isReadOnly());
    QVERIFY(control<DateBox>("birth")->editor()->isReadOnly());
    screen->button("editbtn")->click();
    QVERIFY(!control<QLineEdit>("regname")->isReadOnly());
    QVERIFY(!control<DateBox>("birth")->editor()->isReadOnly());
    screen->button("savebtn")->click();
    QVERIFY(control<QLineEdit>("regname")->isReadOnly());
  }

  void lookupLeavesTheListOnTheChosenEntry() {
    screen->button("editbtn")->click();
    perform("lookup", "Toy Poodle X");
    // The chosen entry is the last one, so the record number equals the record count: the pick
    // moves the Breed table along with the box.
    QCOMPARE(db->data().Breed.recNo(), db->data().Breed.recordCount());
    QCOMPARE(db->data().Breed.text("BREED_LIST"), std::string("Toy Poodle X"));
  }

  // A choice made in another window (a name picked from a list there) goes into a
  // drop-down as a pick would: stored only while editing and only from the list.
  void aChoiceMadeElsewhere_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("editing");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QStringList>("boxes");
    QTest::newRow("listed entry") << "breed" << "Toy Poodle X" << true << "BREED" << "Toy Poodle X" << QStringList();
    QTest::newRow("entry not listed") << "breed" << "Husky" << true << "BREED" << "Fell Collie"
                                      << QStringList{"Error Breed: 'Husky' is not in the list."};
    QTest::newRow("browsing") << "breed" << "Toy Poodle X" << false << "BREED" << "Fell Collie" << QStringList();
    // A plain edit box is no drop-down, so choose() fails on it even in Edit mode, and without a
    // message.
    QTest::newRow("a box of no choice") << "regname" << "Rex" << true << "REG_NAME" << "Lady" << QStringList();
  }
  void aChoiceMadeElsewhere() {
    QFETCH(QString, control);
    QFETCH(QString, text);
    QFETCH(bool, editing);
    QFETCH(QString, field);
    QFETCH(QString, stored);
    QFETCH(QStringList, boxes);
    if (editing) screen->button("editbtn")->click();
    const bool chosen = screen->binder().choose(control, text).ok();
    QCOMPARE(chosen, stored == text);
    QCOMPARE(QString::fromStdString(dams().text(field.toStdString())), stored);
    QCOMPARE(db->log().boxes(), boxes);
    // The fetched local named control hides the helper, hence this. After a refusal the box has to
    // show the stored breed, not the rejected text.
    if (field == "BREED") QCOMPARE(this->control<QComboBox>("breed")->currentText(), stored);
  }

  void savedChangesStay() {
    screen->button("editbtn")->click();
    perform("check", "");
    perform("calendar", "2021-05-01");
    screen->button("savebtn")->click();
    // Closing and opening the table again makes the comparison read saved values; it then stands
    // on the first record, Lady, whose O_M was "n".
    screen->close();
    QVERIFY(dams().open().ok());
    QCOMPARE(dams().text("O_M"), std::string("y"));
    QCOMPARE(dams().text("BIRTH"), std::string("2021-05-01"));
    dams().close();
  }
};

TOBRIN_TEST_MAIN("field_binder", FieldBinderTest)
#include "test_field_binder.moc"
