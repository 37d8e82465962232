/*
 * Describes the vet visit screen as data. Small helpers build groups of field bindings, and
 * medicalDefinition joins them with the buttons, panels, fixed texts, report and one computed
 * rule. Controls reach their panel by name, so a name used as a parent must also stand in the
 * panel list. A change to an amount leads through the computed rule to the visit totals, which are
 * written to RX_TOT and BAL and appear in the red display boxes.
 */
#include "screens/medical/medical_form.h"

#include "data/data_module.h"
#include "data/kennel/visit_totals.h"
#include "data/table.h"
#include "reports/layouts/medical_report.h"
#include "screens/machine/caption_layout.h"
#include "screens/machine/usual_hints.h"

namespace tobrin {
namespace {

// All positions derive from these constants, and several columns are packed closely, so a change
// to one needs a check of its neighbours.
constexpr int kWidth = 660, kTop = 8, kHeight = 22;
constexpr RowGrid kRows{.top = kTop, .pitch = 26, .height = kHeight};
constexpr int kBox = 96, kLabel = 84;
// The medicine rows: description, prescription number and price in three columns.
constexpr int kMedicineTop = 112, kMedicineRow = 24;
// Each column starts 10 pixels after the one before it ends: the description runs from 96 to 246,
// the number from 256 to 346, and the price starts at 356.
constexpr int kDescriptionX = kBox, kRxX = 256, kPriceX = 356;
constexpr QRect kXray(8, 268, 430, 56);
constexpr QRect kImagePanel(460, kTop, 180, 150);
// The picture panel ends at 8 + 150 = 158, so the first money row at 170 clears it by 12 pixels.
constexpr int kMoneyX = 560, kMoneyLabel = 110, kMoneyTop = 170;

// A box with its caption for a label, right-aligned in a column `labelWidth` wide before it.
FieldBinding box(const char* name, const char* field, ControlKind kind, const char* caption, QRect where,
                 int labelWidth) {
  return labelBefore(labelledBox(name, field, kind, caption, where), labelWidth);
}

// Visit, dog and vet at the top left.
std::vector<FieldBinding> visitBoxes() {
  FieldBinding dog = listing(box("DBLookupComboBox1", "NAME", ControlKind::Lookup, "Dogs Name", kRows.at(1, kBox, 300), kLabel),
                             "Dogs", "NAME");
  // IMAGE_NAME is the field the picture control shows, so picking a dog brings its picture into
  // the visit record as well as its name.
  dog.copyOnPick = {{.from = "IMAGE", .to = "IMAGE_NAME"}};
  return {box("DBEdit1", "DATE", ControlKind::Date, "Date", kRows.at(0, kBox, 260), kLabel), dog,
          listing(box("ComboBox1", "VET", ControlKind::Lookup, "Vet or Clinic", kRows.at(2, kBox, 300), kLabel), "Vets",
                  "NAME")};
}

// Five rows of description, prescription number and price (DBEdit2 to DBEdit16), and the
// medicine total under the prices.
std::vector<FieldBinding> medicineBoxes() {
  std::vector<FieldBinding> boxes;
  for (int n = 1; n <= 5; ++n) {
    const int y = kMedicineTop + (n - 1) * kMedicineRow;
    // Three boxes to a row, numbered from 2: row 1 takes DBEdit2 to DBEdit4, and row 5 starts at 2
    // + 3 * 4 = 14 and ends with DBEdit16.
    const int first = 2 + 3 * (n - 1);
    const std::string number = std::to_string(n);
    // Captures the row's variables by reference, so it must be used within the same pass of the
    // loop. The caption names the row and column, since these boxes have no label of their own.
    auto unlabelled = [&](int offset, std::string field, ControlKind kind, const QString& what, int x, int width) {
      return bound(QString("DBEdit%1").arg(first + offset), std::move(field), kind,
                   QString("Medicine %1 %2").arg(n).arg(what), QRect(x, y, width, kHeight));
    };
    // The number sits differently in the field names: row 2 binds RX2_D, RX_2 and RX2_P, with the
    // underscore before the digit for the prescription number.
    const FieldBinding description = unlabelled(0, "RX" + number + "_D", ControlKind::Edit, "Description", kDescriptionX, 150);
    const FieldBinding rx = unlabelled(1, "RX_" + number, ControlKind::Edit, "Rx Number", kRxX, 90);
    const FieldBinding price = unlabelled(2, "RX" + number + "_P", ControlKind::Money, "Price", kPriceX, 80);
    boxes.insert(boxes.end(), {description, rx, price});
  }
  // Five rows of 24 end the medicine block at 112 + 120 = 232; the total sits 4 pixels lower, at
  // 236.
  boxes.push_back(red(box("DBEdit17", "RX_TOT", ControlKind::Display, "Total",
                          QRect(kPriceX, kMedicineTop + 5 * kMedicineRow + 4, 80, kHeight), 50)));
  return boxes;
}

// Under the picture: the office call, the medicine, the insurance and the balance; the
// totals the screen keeps in red.
std::vector<FieldBinding> moneyBoxes() {
  auto money = [](const char* name, const char* field, ControlKind kind, const char* caption, int index) {
    // Rows share the pitch of the top left grid: index 3, the balance, lies at 170 + 3 * 26 = 248.
    return box(name, field, kind, caption, QRect(kMoneyX, kMoneyTop + index * kRows.pitch, 90, kHeight), kMoneyLabel);
  };
  // RX_TOT is bound here a second time, beside DBEdit17 under the prices; both boxes show the same
  // stored total.
  return {money("DBEdit18", "FEE", ControlKind::Money, "Office Call", 0),
          red(money("DBEdit19", "RX_TOT", ControlKind::Display, "Perscriptions", 1)),
          money("DBEdit20", "INS", ControlKind::Money, "Paid by Insurance", 2),
          red(money("DBEdit21", "BAL", ControlKind::Display, "Balance Due", 3))};
}

std::vector<FieldBinding> xrayBoxes() {
  // Positions count from the corner of GroupBox1, not of the screen. The box is 430 wide and the
  // last field ends at 376 + 46 = 422, so little room is left at the right.
  return {
      inside(box("DBEdit24", "XRAY_DATE", ControlKind::Date, "Date", QRect(50, 26, 120, kHeight), 36), "GroupBox1"),
      inside(box("DBEdit22", "XRAY_COST", ControlKind::Money, "Cost", QRect(216, 26, 80, kHeight), 34), "GroupBox1"),
      inside(box("DBEdit23", "DI", ControlKind::Edit, "Results DI", QRect(376, 26, 46, kHeight), 70), "GroupBox1"),
  };
}

}  // namespace

// Starts from the common definition on the "Meds" table and then overrides what differs here.
// Settings that go by name, such as the memo, the panels and the help form, must match the names
// used elsewhere.
ScreenDefinition medicalDefinition() {
  ScreenDefinition screen = definitionOn("medical_form", "Medical", "Meds", {kWidth, 450, 431});
  screen.listTables = {"Dogs", "Vets"};
  screen.findField = "NAME";
  screen.hints = usualHints({{"nextbtn", "Goto Next Record"}});
  screen.button("helpbtn").usableIn = {Mode::Add, Mode::Edit};
  // Writing through the menu pointer relies on definitionOn having given this button a menu; the
  // same holds for the print button. The find button gets a whole new menu instead.
  screen.button("helpbtn").menu->entries = aboutAndHelpEntries();
  screen.button("findbtn").menu = MenuSpec{"findmenu", {namedEntry(MenuEntry::Action::Find, "Dogs Name")}};
  screen.button("printbtn").action = ToolAction::None;  // the menu prints; the face does nothing
  screen.button("printbtn").menu->entries = printEntries();
  screen.button("mailbtn").offWhen = PreferenceOff{"PHOTO", "n", {Mode::Edit}};
  screen.helpForm = "tobrinhelpmenu_form";
  // Must equal the object name of the memo control added near the end.
  screen.memoName = "Memo";
  screen.memoStaysShown = true;
  screen.deleteSteps.confirm = false;
  screen.deleteSteps.showstatusBeforePack = true;
  screen.refreshAfterSave = true;
  screen.texts.previousReachedFirst = "This is the First Record.";
  // A new visit counts no insurance until the user types what it paid.
  screen.valuesOnAdd = {{.field = "INS", .value = "0"}};
  // A function rather than a finished layout, so EXAMPLE is read from the preferences when the
  // report is built, not when the screen is defined.
  screen.report = {.layout = [](const Table& preferences) {
    return medicalrpt1_form(QString::fromStdString(preferences.text("EXAMPLE")));
  }};
  screen.panels = {{.name = "imagepanel", .geometry = kImagePanel}, {.name = "GroupBox1", .geometry = kXray}};
  // Headings start at 92 and are 18 high, ending 2 pixels above the first medicine row.
  const int headingY = kMedicineTop - 20;
  screen.fixedTexts = {
      {"medicinelabel", "Medicine", QRect(8, kMedicineTop, kLabel, kHeight)},
      {"descriptionlabel", "Description", QRect(kDescriptionX, headingY, 150, 18)},
      {"rxlabel", "Rx Number", QRect(kRxX, headingY, 90, 18)},
      {"pricelabel", "Price", QRect(kPriceX, headingY, 80, 18)},
      {"xraylabel", " CHD X-Ray", QRect(6, 2, 120, 18), "GroupBox1"},
  };
  screen.controls = visitBoxes();
  // Appends the remaining groups behind the visit boxes, keeping each group's own order.
  for (auto part : {medicineBoxes(), moneyBoxes(), xrayBoxes()})
    screen.controls.insert(screen.controls.end(), part.begin(), part.end());
  // Filled by the copy made when a dog is picked. Its size follows the panel less 2 pixels on each
  // side, so resizing kImagePanel resizes the picture too.
  screen.controls.push_back({.objectName = "image",
                             .field = "IMAGE_NAME",
                             .kind = ControlKind::Picture,
                             .caption = "Picture",
                             .parent = "imagepanel",
                             .geometry = QRect(2, 2, kImagePanel.width() - 4, kImagePanel.height() - 4),
                             .placeholderTable = "Dogdef",
                             .placeholderField = "EXAMPLE"});
  screen.controls.push_back({.objectName = "Memo",
                             .field = "MEMO",
                             .kind = ControlKind::Memo,
                             .caption = "Memo",
                             .geometry = QRect(4, 332, kWidth - 8, 70)});
  // The totals come from the record alone, so the rule input goes unused. An amount that should
  // affect them must be among visitAmountFields(), or typing it will not start the computation.
  screen.computed = {{.when = visitAmountFields(),
                      .sets = {"RX_TOT", "BAL"},
                      .compute = [](Table& meds, const RuleInput&) { return computeVisitTotals(meds); }}};
  return screen;
}

}  // namespace tobrin
