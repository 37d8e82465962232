// The About box's texts and its link.

#include <QDesktopServices>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

#include "tests/runner/test_main.h"
#include "app/about_form.h"

using namespace tobrin;

class AboutTest : public QObject {
  Q_OBJECT

 public slots:
  // Called by Qt by name, so it must stay a slot. Being public, it is not run as a test, because
  // Qt Test runs the private slots.
  void openUrl(const QUrl& url) { opened << url; }

 private slots:
  void texts() {
    Tabout_form about;
    QCOMPARE(about.findChild<QLabel*>("ProductName")->text(), "Tobrin");
    QCOMPARE(about.findChild<QLabel*>("Version")->text(), "Alpha Version  4.1");
    QCOMPARE(about.findChild<QPushButton*>("cancelbtn")->text(), "Cancel");
    QVERIFY(!about.findChild<QLabel*>("ProgramIcon")->pixmap().isNull());
  }

  void linkOpensTheWebPageInTheBrowser() {
    // From here on https addresses go to openUrl instead of the browser.
    QDesktopServices::setUrlHandler("https", this, "openUrl");
    Tabout_form about;
    auto* link = about.findChild<QLabel*>("weblink");
    QVERIFY(link->text().contains(Tabout_form::webPage().toString()));
    emit link->linkActivated(Tabout_form::webPage().toString());
    // Comparing the whole list also proves that one activation opens the page once.
    QCOMPARE(opened, QList<QUrl>{Tabout_form::webPage()});
    // Handlers are global to the process, so this one is taken away before the test object goes.
    QDesktopServices::unsetUrlHandler("https");
  }

  void cancelCloses() {
    Tabout_form about;
    about.show();
    about.findChild<QPushButton*>("cancelbtn")->click();
    QVERIFY(!about.isVisible());
  }

 private:
  QList<QUrl> opened;
};

TOBRIN_TEST_MAIN("about", AboutTest)
#include "about_test.moc"
