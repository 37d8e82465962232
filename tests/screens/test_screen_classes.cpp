// Faults that come as classes, checked on every screen of the registry: an action that reads
// the record while a typed value is still only in its box, a refused Save pressed through
// the accessibility interface, and a label that shows a value read out as a fixed name. The
// two cases first reported (the mating screen's Successful box, the dam screen's Save) are
// shown as they were found.

#include <set>

#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QStyle>
#include <QTabWidget>
#include <QTest>
#include <QTextDocument>
#include <QToolButton>

#include "tests/runner/test_main.h"
#include "data/table.h"
#include "screen_fixture.h"
#include "screens/machine/field_binder.h"
#include "screens/machine/field_widgets.h"
#include "screens/pedigree/previewpedigree_form.h"
#include "screens/machine/record_screen.h"
#include "screens/screen_registry.h"

using namespace tobrin;
using namespace tobrin::testing;

namespace {

const QString kSire = "Ch. Ashby Blue Moon";
const QString kDam = "Fenwick Lady Grey";
// Two entries in every list a drop-down offers, so a typed entry always differs from the
// one stored before.
const QStringList kListed = {"Listed Able", "Listed Baker"};

// As a screen reader hears a label: its accessible name.
QString heard(QWidget* widget) {
  QAccessibleInterface* face = QAccessible::queryAccessibleInterface(widget);
  return face ? face->text(QAccessible::Name).simplified() : QString();
}

// What a label shows, as plain words.
QString shown(const QLabel* label) {
  QString text = label->text();
  if (Qt::mightBeRichText(text)) {
    QTextDocument document;
    document.setHtml(text);
    text = document.toPlainText();
  }
  if (label->buddy()) text.remove(QRegularExpression("&(?!&)"));
  return text.simplified();
}

// Presses a button as a mouse click does, or through the accessibility interface as screen
// readers and voice control do; false when the interface offers no press (a button whose
// menu is all it offers).
bool press(QAbstractButton* button, bool accessibly) {
  if (!accessibly) {
    button->click();
  } else {
    QAccessibleActionInterface* actions = QAccessible::queryAccessibleInterface(button)->actionInterface();
    const QStringList names = actions ? actions->actionNames() : QStringList();
    const QString action = names.contains(QAccessibleActionInterface::pressAction())
                               ? QAccessibleActionInterface::pressAction()
                               : QAccessibleActionInterface::toggleAction();
    if (!names.contains(action)) return false;
    actions->doAction(action);
    // A push button shows itself pressed for a moment before it clicks; one that stays down
    // was never released, so never clicked.
    if (!QTest::qWaitFor([button] { return !button->isDown(); })) return false;
  }
  QCoreApplication::processEvents();
  return true;
}

// A box the user types into and whose text the record holds only once it is a value: its
// typed line, or null for any other control.
QLineEdit* typingLine(QWidget* control) {
  if (auto* date = qobject_cast<DateBox*>(control)) return date->editor();
  if (auto* lookup = qobject_cast<LookupBox*>(control)) return lookup->lineEdit();
  return qobject_cast<QLineEdit*>(control);
}

// A whole value of the box's kind, one of two (turn 0 or 1), and a text that is not one yet.
QString wholeValue(const FieldBinding& binding, QWidget* control, int turn) {
  if (qobject_cast<DateBox*>(control)) return DateBox::shortForm(turn ? QDate(2023, 4, 5) : QDate(2024, 5, 6));
  if (qobject_cast<LookupBox*>(control)) return kListed[turn];
  if (qobject_cast<NumberBox*>(control)) return turn ? "8" : "7";
  (void)binding;
  return turn ? "B typed" : "A typed";
}

QString pendingText(QWidget* control) {
  if (qobject_cast<DateBox*>(control)) return "31/31/2020";
  if (qobject_cast<LookupBox*>(control)) return "Nobody Listed";
  return "7x";
}

}  // namespace

class ScreenClassesTest : public QObject {
  Q_OBJECT

  std::unique_ptr<TestDatabase> db;
  std::unique_ptr<FakeShell> shell;
  std::unique_ptr<QDialog> window;

  RecordScreen* screen() const { return dynamic_cast<RecordScreen*>(window.get()); }
  Table& table() const { return screen()->mainTable(); }
  template <typename W = QWidget>
  W* control(const QString& name) const {
    return window->findChild<W*>(name);
  }

  void open(const QString& form) {
    window = screenFactories().at(form)(*shell);
    if (screen()) fillLists();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    // Every page of a page control, so its boxes are built.
    for (auto* tabs : window->findChildren<QTabWidget*>())
      for (int i = tabs->count() - 1; i >= 0; --i) tabs->setCurrentIndex(i);
    QCoreApplication::processEvents();
    db->log().events.clear();
  }

  // Every list a drop-down of the screen offers holds the two listed entries (the dog list
  // has them from the start).
  void fillLists() {
    std::set<std::pair<std::string, std::string>> lists;
    for (const FieldBinding& binding : allBindings())
      if (binding.kind == ControlKind::Lookup && binding.listTable != "Dogs") lists.insert({binding.listTable, binding.listField});
    for (const auto& [name, field] : lists)
      db->append(*db->data().table(name), {{{field, kListed[0].toStdString()}}, {{field, kListed[1].toStdString()}}});
  }

  std::vector<FieldBinding> allBindings() const {
    std::vector<FieldBinding> all = screen()->definition().controls;
    for (const TabPages& tabs : screen()->definition().tabs)
      for (const TabPage& page : tabs.pages) all.insert(all.end(), page.boxes.begin(), page.boxes.end());
    return all;
  }

  // Opens a record screen and adds a record; skips any other window.
  bool openAdding(const QString& form) {
    open(form);
    QToolButton* add = screen() ? screen()->button("addbtn") : nullptr;
    if (!add || !add->isEnabled()) {
      QTest::qSkip("not a screen that adds records", __FILE__, __LINE__);
      return false;
    }
    add->click();
    return screen()->mode() == Mode::Add;
  }

  void click(const char* name) {
    QToolButton* button = screen()->button(name);
    QVERIFY2(button && button->isEnabled(), name);
    button->click();
  }

  // Types into a box without leaving it, as a user does before clicking a control that
  // takes no focus.
  void typeInto(QWidget* box, const QString& text) {
    QWidget* line = typingLine(box);
    if (!line) line = qobject_cast<QPlainTextEdit*>(box);
    line->setFocus();
    if (auto* edit = qobject_cast<QLineEdit*>(line)) edit->selectAll();
    if (auto* memo = qobject_cast<QPlainTextEdit*>(line)) memo->selectAll();
    QTest::keyClicks(line, text);
    if (QWidget* popup = QApplication::activePopupWidget()) popup->hide();
  }

  void pick(const QString& box, const QString& entry) { pickEntry(control<LookupBox>(box), entry); }

  // The bound controls of the screen the user can type into now.
  std::vector<FieldBinding> typeableBoxes() const {
    std::vector<FieldBinding> boxes;
    for (const FieldBinding& binding : allBindings()) {
      QWidget* box = screen()->binder().widget(binding.objectName);
      if (!box || !box->isVisibleTo(window.get()) || !box->isEnabled()) continue;
      const bool memo = qobject_cast<QPlainTextEdit*>(box) && !static_cast<QPlainTextEdit*>(box)->isReadOnly();
      QLineEdit* line = typingLine(box);
      if (memo || (line && !line->isReadOnly() && line->focusPolicy() != Qt::NoFocus)) boxes.push_back(binding);
    }
    return boxes;
  }

  // The controls whose press acts on the record being added: the bound check boxes, the
  // screen's own buttons and the tool bar's, but those that leave the record (Abort, Save,
  // Exit) and the date boxes' calendar buttons.
  QList<QAbstractButton*> actions() const {
    QList<QAbstractButton*> found;
    for (QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
      if (!button->isVisibleTo(window.get()) || !button->isEnabled()) continue;
      if (qobject_cast<DateBox*>(button->parentWidget())) continue;
      if (QStringList{"abortbtn", "savebtn", "exitbtn", "erasebtn"}.contains(button->objectName())) continue;
      found << button;
    }
    return found;
  }

  // The controls whose press needs the record: its check boxes, Save and the screen's own
  // tool buttons.
  QList<QAbstractButton*> recordActions() const {
    QList<QAbstractButton*> found;
    for (const FieldBinding& binding : screen()->definition().controls) {
      auto* check = qobject_cast<QCheckBox*>(screen()->binder().widget(binding.objectName));
      if (check && check->isVisibleTo(window.get()) && check->isEnabled()) found << check;
    }
    for (const ToolButton& spec : screen()->definition().toolBar) {
      QToolButton* button = screen()->button(spec.name);
      if (button->isEnabled() && (spec.action == ToolAction::Save || spec.action == ToolAction::Screen)) found << button;
    }
    return found;
  }

  static void addRegistryForms() {
    QTest::addColumn<QString>("form");
    for (const auto& [form, factory] : screenFactories()) QTest::newRow(qPrintable(form)) << form;
  }

 private slots:
  void init() {
    db = std::make_unique<TestDatabase>();
    shell = std::make_unique<FakeShell>(db->data(), db->log());
    db->setFields(db->data().Dogdef, {{"PHOTO", "y"}, {"HINTS", "y"}, {"STATUSBAR", "y"}, {"REG_NAME", "n"},
                                      {"GEST", "63"}, {"EXAMPLE", db->placeholder().toStdString()}});
    db->addDogs({kSire, kDam, kListed[0], kListed[1]});
    // A dam shown on the dam screen, as the screens opened from it (her seasons) expect.
    db->append(db->data().Dams, {{{"REG_NAME", kDam.toStdString()}}});
    QVERIFY(db->data().Dams.open().ok());
    db->data().Dams.first();
  }

  void cleanup() {
    if (window && window->isVisible()) window->close();
    window.reset();
    shell.reset();
    db.reset();
  }

  // Add, pick the parents, type the 1st. mating date and click Successful with the mouse:
  // the projection was refused as counted from an empty date and the mating saved without it.
  void successfulReadsTheTypedFirstMatingDate() {
    open("mating_form");
    click("addbtn");
    pick("MaleComboBox", kSire);
    pick("femaleComboBox", kDam);
    QTest::mouseClick(control<DateBox>("date1")->editor(), Qt::LeftButton);
    typeInto(control("date1"), DateBox::shortForm(QDate(2025, 3, 1)));
    QTest::mouseClick(control<QCheckBox>("successfulbox"), Qt::LeftButton);
    QCoreApplication::processEvents();
    QCOMPARE(db->log().boxes(), QStringList());
    QCOMPARE(table().text("EST_WELP"), std::string("2025-05-03"));
    QCOMPARE(control<QLabel>("whelpwindowlabel")->text(), QString("Whelping window: Apr 28, 2025 to May 08, 2025"));
    click("savebtn");
    QCOMPARE(screen()->mode(), Mode::Browse);
    QCOMPARE(table().text("MATED_1"), std::string("2025-03-01"));
    QCOMPARE(table().text("EST_WELP"), std::string("2025-05-03"));
  }

  // The 2nd. mating date typed just before the click: the window was counted from the 1st.
  void successfulReadsTheTypedSecondMatingDate() {
    db->append(db->data().Mates, {{{"SIRE", kSire.toStdString()}, {"DAM", kDam.toStdString()},
                                   {"MATED_1", "2025-03-01"}, {"SUCCESSFUL", "n"}}});
    open("mating_form");
    click("editbtn");
    QTest::mouseClick(control<DateBox>("date2")->editor(), Qt::LeftButton);
    typeInto(control("date2"), DateBox::shortForm(QDate(2025, 3, 3)));
    QTest::mouseClick(control<QCheckBox>("successfulbox"), Qt::LeftButton);
    QCoreApplication::processEvents();
    QCOMPARE(db->log().boxes(), QStringList());
    QCOMPARE(control<QLabel>("whelpwindowlabel")->text(), QString("Whelping window: Apr 28, 2025 to May 10, 2025"));
    QCOMPARE(table().text("MATED_2"), std::string("2025-03-03"));
  }

  // Save pressed through the button's accessible press action refused the date silently.
  void accessibleSaveTellsARefusedDate() {
    open("dam_form");
    click("addbtn");
    pick("RegLookupBox", kDam);
    typeInto(control("DBEdit55"), "31/31/2020");
    press(screen()->button("savebtn"), true);
    QCOMPARE(db->log().boxes(), QStringList{"Error Born: '31/31/2020' is not a date; type it as " + DateBox::examples()});
    QCOMPARE(screen()->mode(), Mode::Add);
    QCOMPARE(table().state(), Table::State::Insert);
    QCOMPARE(control<DateBox>("DBEdit55")->editor()->text(), QString("31/31/2020"));
    QCOMPARE(window->focusWidget(), control<DateBox>("DBEdit55")->editor());
  }

  // Every box typed into and not left, then every control pressed (with the mouse's click
  // and through the accessibility interface): the record the press finds holds what the box
  // shows, the value it holds once the box is left.
  void everyActionReadsWhatTheBoxesShow_data() { addRegistryForms(); }
  void everyActionReadsWhatTheBoxesShow() {
    QFETCH(QString, form);
    if (!openAdding(form)) return;
    int turn = 0;
    int pressed = 0;
    for (const FieldBinding& binding : typeableBoxes()) {
      const std::string field = binding.field;
      for (QAbstractButton* action : actions()) {
        for (bool accessibly : {false, true}) {
          QWidget* box = screen()->binder().widget(binding.objectName);
          if (!box->isVisibleTo(window.get()) || !box->isEnabled() || screen()->mode() == Mode::Browse) continue;
          typeInto(box, wholeValue(binding, box, turn ^= 1));
          std::string read = "(not pressed)";
          // Read as the press begins; a toggle through the accessibility interface begins
          // with the toggle itself.
          const auto readRecord = [&] {
            if (read == "(not pressed)") read = table().text(field);
          };
          const auto onPress = connect(action, &QAbstractButton::pressed, this, readRecord);
          const auto onToggle = connect(action, &QAbstractButton::toggled, this, readRecord);
          const bool done = press(action, accessibly);
          disconnect(onPress);
          disconnect(onToggle);
          QVERIFY(screen()->binder().commitTyped().ok());
          if (!done) continue;
          QVERIFY2(read == table().text(field), qPrintable(QString("%1 then %2 pressed %3: read %4, holds %5")
                                                             .arg(binding.objectName, action->objectName(),
                                                                  accessibly ? "accessibly" : "with a click",
                                                                  QString::fromStdString(read),
                                                                  QString::fromStdString(table().text(field)))));
          ++pressed;
        }
      }
    }
    if (pressed == 0) QSKIP("no box takes typing while a record is added");
  }

  // A text that is not a value yet, then each control that needs the record pressed: the
  // press stops with one message naming the box, the text and the focus kept there, the
  // record and the pressed control as they were.
  void aPendingTextStopsEveryActionThatNeedsTheRecord_data() { addRegistryForms(); }
  void aPendingTextStopsEveryActionThatNeedsTheRecord() {
    QFETCH(QString, form);
    if (!openAdding(form)) return;
    int pressed = 0;
    for (const FieldBinding& binding : typeableBoxes()) {
      QWidget* box = screen()->binder().widget(binding.objectName);
      // A text box or memo holds any text; the others hold a text once it is a value.
      if (!qobject_cast<DateBox*>(box) && !qobject_cast<LookupBox*>(box) && !qobject_cast<NumberBox*>(box)) continue;
      QLineEdit* line = typingLine(box);
      typeInto(box, pendingText(box));
      // The record holds what it held before the typing ("7" of "7x" was put back).
      const std::string before = table().text(binding.field);
      const QString pending = line->text();
      for (QAbstractButton* action : recordActions()) {
        for (bool accessibly : {false, true}) {
          db->log().events.clear();
          const bool checked = action->isChecked();
          if (!press(action, accessibly)) continue;
          const QStringList boxes = db->log().boxes();
          QVERIFY2(boxes.size() == 1, qPrintable(binding.objectName + QString(" %1 pressed %2: %3")
                                                     .arg(action->objectName(), accessibly ? "accessibly" : "with a click",
                                                          boxes.join('|'))));
          QVERIFY2(boxes[0].startsWith("Error " + binding.caption + ": '" + pending.trimmed() + "'"),
                   qPrintable(boxes[0]));
          QCOMPARE(screen()->mode(), Mode::Add);
          QCOMPARE(table().text(binding.field), before);
          QCOMPARE(action->isChecked(), checked);
          QCOMPARE(line->text(), pending);
          QVERIFY(window->focusWidget() == line || window->focusWidget() == box);
          ++pressed;
        }
      }
      QVERIFY(screen()->binder().load(binding).ok());
    }
    if (pressed == 0) QSKIP("no box takes typing while a record is added");
  }

  // Every label with words on it is heard as those words.
  void everyLabelIsHeardAsItsText_data() { addRegistryForms(); }
  void everyLabelIsHeardAsItsText() {
    QFETCH(QString, form);
    db->append(db->data().Mates, {{{"SIRE", kSire.toStdString()}, {"DAM", kDam.toStdString()},
                                   {"MATED_1", "2025-03-01"}, {"SUCCESSFUL", "y"}, {"WDATE", "2025-05-02"}}});
    open(form);
    if (form == "mating_form") QTRY_VERIFY(control("inbreedinglabel")->isVisible());
    int labels = 0;
    for (QLabel* label : window->findChildren<QLabel*>()) {
      if (!label->isVisibleTo(window.get()) || shown(label).isEmpty()) continue;
      QCOMPARE(heard(label), shown(label));
      ++labels;
    }
    if (screen()) QVERIFY(labels > 0);
  }

  // A display of a value the screen keeps (a total, a charge) reads as a value, not as a box
  // to type in: no frame, no tab stop, on the window's colour.
  void everyDisplayReadsAsAValue_data() { addRegistryForms(); }
  void everyDisplayReadsAsAValue() {
    QFETCH(QString, form);
    open(form);
    if (!screen()) QSKIP("not a record screen");
    int displays = 0;
    for (const FieldBinding& binding : allBindings()) {
      if (binding.kind != ControlKind::Display) continue;
      auto* display = control<QLineEdit>(binding.objectName);
      if (!display) continue;  // a display of another kind (a text of a linked record)
      QVERIFY2(!display->hasFrame() && display->focusPolicy() == Qt::NoFocus && display->isReadOnly(),
               qPrintable(binding.objectName));
      QCOMPARE(display->palette().color(QPalette::Base), display->palette().color(QPalette::Window));
      ++displays;
    }
    if (displays == 0) QSKIP("no display on this screen");
  }

  // Every date box shows the longest date of its form whole, from its first letter.
  void everyDateBoxShowsItsDateWhole_data() { addRegistryForms(); }
  void everyDateBoxShowsItsDateWhole() {
    QFETCH(QString, form);
    open(form);
    const QList<DateBox*> boxes = window->findChildren<DateBox*>();
    if (boxes.isEmpty()) QSKIP("no date box on this screen");
    for (DateBox* box : boxes) {
      // A box on a page of a page control is laid out while its page is the one shown.
      for (QWidget* page = box; page->parentWidget(); page = page->parentWidget())
        if (auto* pages = qobject_cast<QStackedWidget*>(page->parentWidget())) pages->setCurrentWidget(page);
      QCoreApplication::processEvents();
      box->setDate(QDate(2026, 9, 30));  // a Wednesday in September
      QLineEdit* editor = box->editor();
      const int frame = editor->hasFrame() ? editor->style()->pixelMetric(QStyle::PM_DefaultFrameWidth) : 0;
      const int room = editor->width() - 2 * frame - 4;  // less the line box's own margins
      QVERIFY2(editor->fontMetrics().horizontalAdvance(editor->text()) <= room,
               qPrintable(box->objectName() + ": '" + editor->text() + "' does not fit"));
      QCOMPARE(editor->cursorPosition(), 0);
    }
  }

  // Every caption shows whole: a check box's or a label's text fits it, and nothing shown
  // lies over it.
  void everyCaptionIsWhole_data() { addRegistryForms(); }
  void everyCaptionIsWhole() {
    QFETCH(QString, form);
    db->append(db->data().Mates, {{{"SIRE", kSire.toStdString()}, {"DAM", kDam.toStdString()},
                                   {"MATED_1", "2025-03-01"}, {"SUCCESSFUL", "y"}, {"WDATE", "2025-05-02"}}});
    open(form);
    QList<QWidget*> captions;
    for (QCheckBox* box : window->findChildren<QCheckBox*>()) captions << box;
    for (QLabel* label : window->findChildren<QLabel*>())
      if (!label->wordWrap() && label->pixmap().isNull() && !shown(label).isEmpty()) captions << label;
    for (QWidget* caption : captions) {
      if (!caption->isVisibleTo(window.get())) continue;
      const QString text = caption->property("text").toString();
      const int needed = qobject_cast<QCheckBox*>(caption) ? caption->sizeHint().width()
                                                           : caption->fontMetrics().horizontalAdvance(shown(static_cast<QLabel*>(caption)));
      QVERIFY2(needed <= caption->width(), qPrintable(caption->objectName() + ": '" + text + "' is cut"));
      // What lies over it: a later sibling shown over the part that holds the text.
      QWidget* parent = caption->parentWidget();
      const QList<QObject*> siblings = parent->children();
      QRect textPart = caption->geometry();
      if (auto* label = qobject_cast<QLabel*>(caption); label && (label->alignment() & Qt::AlignRight)) {
        textPart.setLeft(textPart.right() - needed);
      } else if (!(caption->property("alignment").toInt() & Qt::AlignHCenter)) {
        textPart.setWidth(needed);
      }
      for (qsizetype i = siblings.indexOf(caption) + 1; i < siblings.size(); ++i) {
        auto* over = qobject_cast<QWidget*>(siblings[i]);
        if (!over || over->isWindow() || !over->isVisibleTo(window.get())) continue;
        QVERIFY2(!over->geometry().intersects(textPart),
                 qPrintable(caption->objectName() + ": '" + text + "' lies under " + over->objectName()));
      }
    }
  }

  // A label beside a box of several lines stands level with its first line.
  void labelsStandBesideTheFirstLine_data() { addRegistryForms(); }
  void labelsStandBesideTheFirstLine() {
    QFETCH(QString, form);
    open(form);
    if (!screen()) QSKIP("not a record screen");
    int tall = 0;
    for (const FieldBinding& binding : allBindings()) {
      QWidget* box = control(binding.objectName);
      QWidget* label = box ? screen()->binder().label(binding.objectName) : nullptr;
      if (!label || label->parentWidget() != box->parentWidget() || box->height() < 40) continue;
      QVERIFY2(label->geometry().center().y() < box->geometry().top() + 22, qPrintable(binding.objectName));
      ++tall;
    }
    if (tall == 0) QSKIP("no labelled box of several lines");
  }

  // The values the mating screen counts and the preview's coefficient were heard as fixed
  // names ("Whelping window"); while they show nothing they are still named.
  void valueLabelsAreHeardAsTheirValue() {
    db->append(db->data().Mates, {{{"SIRE", kSire.toStdString()}, {"DAM", kDam.toStdString()},
                                   {"MATED_1", "2025-03-01"}, {"SUCCESSFUL", "y"}, {"WDATE", "2025-05-02"}}});
    open("mating_form");
    QTRY_VERIFY(control("inbreedinglabel")->isVisible());
    for (const char* name : {"whelpwindowlabel", "eightweekslabel", "inbreedinglabel"}) {
      auto* label = control<QLabel>(name);
      QVERIFY2(!label->text().isEmpty(), name);
      QCOMPARE(heard(label), label->text());
    }
    // Emptied, it is still named.
    click("editbtn");
    typeInto(control("date1"), QString());
    QTest::keyClick(control<DateBox>("date1")->editor(), Qt::Key_Backspace);
    QCOMPARE(control<QLabel>("whelpwindowlabel")->text(), QString());
    QCOMPARE(heard(control("whelpwindowlabel")), QString("Whelping window"));

    Tpreviewpedigree_form preview(db->data(), [](int) {});
    QCOMPARE(heard(preview.inbreedingText()), QString("Coefficient of inbreeding"));
    preview.showInbreeding(Inbreeding{.generations = 10, .coefficient = 0.25,
                                      .common = {{.name = "Jean", .share = 0.125}}});
    QVERIFY(preview.inbreedingText()->text().contains("Jean"));
    QCOMPARE(heard(preview.inbreedingText()), preview.inbreedingText()->text().simplified());
  }
};

TOBRIN_TEST_MAIN("screen_classes", ScreenClassesTest)
#include "test_screen_classes.moc"
