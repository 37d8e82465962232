// The business header dialog: always editing while open, Save posts the one record of
// "headers" (creating it on an empty table), Abort and closing leave it as it was; Enter
// moves to the next box; the access lock does not stop it.

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "tests/runner/test_main.h"
#include "data/table.h"
#include "screen_fixture.h"
#include "screens/header/header_form.h"

using namespace tobrin;
using namespace tobrin::testing;

namespace {

// Object names of the edit boxes in the order their captions are compared, so a box added here
// needs its caption at the same place in layoutAndTitle.
const QStringList kBoxes = {"CNAMEedit", "OWNERedit", "PHONEedit", "ADDRESSedit", "CITYedit",
                            "STATEedit", "ZIPedit",   "COUNTRYedit", "EMAILedit"};

}  // namespace

// Each test gets a new database from init and opens the form on that database's tables. Input goes
// through the form's own boxes and buttons, while results are mostly read back through stored,
// which opens the file separately and so sees what was written rather than what the form holds.
class HeaderFormTest : public QObject {
  Q_OBJECT

  std::unique_ptr<TestDatabase> db;
  std::unique_ptr<Theader_form> form;

  QLineEdit* box(const QString& name) const { return form->findChild<QLineEdit*>(name); }
  // On a second call the new form is built before the assignment destroys the previous one, so
  // tests close the first form (Save does it) before calling this again.
  void open() {
    form = std::make_unique<Theader_form>(db->data());
    form->show();
  }
  // Types into a box as the user would, so the binder writes the field.
  void typeInto(const QString& name, const QString& text) {
    QLineEdit* edit = box(name);
    QVERIFY2(edit, qPrintable(name));
    // With the old text selected, the first keystroke replaces it; otherwise the new text would be
    // added to what the record already held.
    edit->selectAll();
    QTest::keyClicks(edit, text);
  }
  // The records of "headers" as "CNAME/OWNER", read from the file.
  QStringList stored() const {
    Table headers(db->path("headers.DBF").toStdString());
    // A file that cannot be opened gives a text no record could match, so the comparison fails
    // with a readable reason instead of looking like an empty table.
    if (!headers.open().ok()) return {"cannot open"};
    QStringList records;
    for (headers.first(); !headers.eof(); headers.next())
      records << QString::fromStdString(headers.text("CNAME") + "/" + headers.text("OWNER"));
    return records;
  }
  // Needs the table closed, since it opens it exclusively, and closes it again so that the form
  // starts by opening it itself.
  void emptyHeaders() {
    QVERIFY(db->data().Hdrs.openExclusive().ok());
    QVERIFY(db->data().Hdrs.empty().ok());
    db->data().Hdrs.close();
  }

 private slots:
  void init() { db = std::make_unique<TestDatabase>(); }
  void cleanup() {
    // Runs after a failed test too, when the form may still be showing. The form works on the
    // database's tables, so it is closed and destroyed before the database.
    if (form && form->isVisible()) form->close();
    form.reset();
    db.reset();
  }

  void layoutAndTitle() {
    open();
    QCOMPARE(form->windowTitle(), QString(43, ' ') + "WARNING - You are Allready in Edit Mode...");
    QStringList labels;
    for (const QString& name : kBoxes) {
      QVERIFY2(box(name), qPrintable(name));
      labels << form->findChild<QLabel*>(name + "label")->text();
    }
    QCOMPARE(labels, (QStringList{"Business Name", "Owner(s) name", "Phone", "Address", "City", "State", "Zip Code",
                                  "Country", "E-mail Address"}));
    QCOMPARE(form->findChild<QPushButton*>("savebtn")->text(), QString("Save"));
    QCOMPARE(form->findChild<QPushButton*>("abortbtn")->text(), QString("Abort"));
  }

  void saveOnAnEmptyTableCreatesTheOneRecord_data() {
    QTest::addColumn<QString>("sec");
    QTest::newRow("lock off") << "n";
    QTest::newRow("lock on, browse-only run") << "y";
  }
  void saveOnAnEmptyTableCreatesTheOneRecord() {
    QFETCH(QString, sec);
    emptyHeaders();
    // The lock fields are written before the form is opened. AUTH is "b" in both rows, so SEC
    // alone makes the difference between them.
    db->setFields(db->data().Dogsec, {{"SEC", sec.toStdString()}, {"AUTH", "b"}});
    open();
    QVERIFY(box("CNAMEedit")->text().isEmpty());
    typeInto("CNAMEedit", "Thornfield Kennels");
    typeInto("OWNERedit", "A. and B. Marsh");
    form->findChild<QPushButton*>("savebtn")->click();
    QVERIFY(!form->isVisible());
    // Comparing the whole list also proves that a single record was created, not one for each box
    // typed into.
    QCOMPARE(stored(), QStringList{"Thornfield Kennels/A. and B. Marsh"});
    QVERIFY(db->log().boxes().isEmpty());

    // Opening again checks the other direction, from the stored record into the boxes.
    open();
    QCOMPARE(box("CNAMEedit")->text(), QString("Thornfield Kennels"));
    QCOMPARE(box("OWNERedit")->text(), QString("A. and B. Marsh"));
  }

  void abortOrClosingLeavesTheRecordAsItWas_data() {
    QTest::addColumn<bool>("abortButton");
    QTest::newRow("Abort") << true;
    QTest::newRow("Escape") << false;
  }
  void abortOrClosingLeavesTheRecordAsItWas() {
    QFETCH(bool, abortButton);
    emptyHeaders();
    open();
    // The first save provides the record to protect. OWNER is not typed, so it reads back as
    // "Ridgeway/" with nothing after the slash.
    typeInto("CNAMEedit", "Ridgeway");
    form->findChild<QPushButton*>("savebtn")->click();
    open();
    typeInto("CNAMEedit", "Something Else");
    typeInto("OWNERedit", "Nobody");
    if (abortButton)
      form->findChild<QPushButton*>("abortbtn")->click();
    else
      QTest::keyClick(form.get(), Qt::Key_Escape);
    QVERIFY(!form->isVisible());
    QCOMPARE(stored(), QStringList{"Ridgeway/"});
    // Leaving without saving must also close the table, not just drop the typed text.
    QVERIFY(!db->data().Hdrs.isOpen());
  }

  void enterMovesToTheNextBox() {
    open();
    // Qt reports no focus widget for the application until one of its windows is active, so the
    // focus checks have to wait for this.
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    QCOMPARE(QApplication::focusWidget(), box("CNAMEedit"));
    QTest::keyClick(box("CNAMEedit"), Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), box("OWNERedit"));
    // Return in a dialog can also press its default button; the form still being open shows that
    // the key was used for moving alone.
    QVERIFY(form->isVisible());
  }
};

TOBRIN_TEST_MAIN("header_form", HeaderFormTest)
#include "test_header_form.moc"
