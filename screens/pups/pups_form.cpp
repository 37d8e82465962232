/*
 * Describes the pup screen as data and lets RecordScreen run it: pupsDefinition gathers the
 * tables, buttons, panels, bound boxes and visibility rules, and the constructor passes them to
 * the base class before layOut adds what the definition does not hold. Controls, panels and rules
 * refer to each other by name, so a renamed control must be renamed everywhere. A pup's litter
 * number leads to its mating in Mates, the source of the parents' names and pictures. The screen
 * reaches the pictures through a link and the print through a map read beforehand.
 */
#include "screens/pups/pups_form.h"

#include <map>
#include <memory>

#include <QPushButton>

#include "data/data_module.h"
#include "data/table.h"
#include "reports/layouts/pup_report.h"
#include "screens/machine/caption_layout.h"
#include "screens/machine/field_binder.h"
#include "screens/machine/usual_hints.h"
#include "screens/mating/parent_pictures.h"
#include "screens/machine/shell.h"

namespace tobrin {
namespace {

// Places within the screen's body, shared by the panels and the boxes set out around them.
constexpr QRect kReceived(8, 192, 280, 56);
constexpr QRect kSireImage(300, 6, 170, 120);
constexpr QRect kDamImage(482, 6, 170, 120);
constexpr QRect kPapers(300, 154, 352, 100);
constexpr QRect kRegistered(300, 258, 352, 100);
// Covers the area of the received, papers and registered panels, so it is kept hidden until asked
// for and then raised above them.
constexpr QRect kCustomer(4, 150, 652, 236);

// A box with its label left of it, from `labelLeft` to 4 pixels before the box; a box
// without a place is set out by its panel's form.
FieldBinding box(const char* name, const char* field, ControlKind kind, const char* label, QRect place,
                 const char* parent = "", int labelLeft = 4) {
  // With the box at x 64 and the default labelLeft of 4, the label runs from 4 to 60. A second box
  // in the same row passes its own start: "Amount" at x 196 with labelLeft 136 gets a label from
  // 136 to 192, clear of the box that ends at 130.
  FieldBinding b = inside(labelledBox(name, field, kind, label, place), parent);
  // An empty rectangle means that no label place can be worked out from it; the customer panel's
  // boxes take this way.
  if (place.isEmpty()) return b;
  return labelAt(b, QRect(labelLeft, place.y() + 3, place.x() - labelLeft - 4, 16));
}

// The list offers the values of `listField` in `table`, while the choice is kept in the pup's own
// `field`; the two names may differ, as with STAT and STATUS.
FieldBinding lookup(const char* name, const char* field, const char* label, QRect place, const char* table,
                    const char* listField) {
  return listing(box(name, field, ControlKind::Lookup, label, place), table, listField);
}

// The litter's mating: the first in table order with the pup's litter number.
const FieldLink kLitterMating{.table = "Mates", .key = "LIT_NUMBER", .from = "LIT_NUMBER"};

// Choosing a litter brings its parents' names.
FieldBinding litterBox() {
  FieldBinding b = lookup("litterComboBox", "LIT_NUMBER", "Litter #", {80, 6, 200, 22}, "Mates", "LIT_NUMBER");
  // The names are copied into the pup's record when a litter is picked, unlike the pictures, which
  // are looked up through the link. A later change to the mating's names therefore does not reach
  // pups already entered.
  b.copyOnPick = {{.from = "SIRE", .to = "PAR_SIRE"}, {.from = "DAM", .to = "PAR_DAM"}};
  return b;
}

// A parent's picture, of the litter's mating.
FieldBinding litterPicture(const char* name, const char* field, const char* caption, const char* panel, QRect panelRect) {
  FieldBinding b = parentPicture(name, field, caption, panel, panelRect);
  // The link makes `field` a field of Mates rather than of the pup: the pup's LIT_NUMBER is
  // matched with the mating's, and M_IMAGE or F_IMAGE is read there.
  b.link = kLitterMating;
  return b;
}

// Bound for display, since PAR_SIRE and PAR_DAM are filled by picking a litter and not by typing.
FieldBinding parentName(const char* name, const char* field, const char* caption, QRect place) {
  return bound(name, field, ControlKind::Display, caption, place);
}

// The customer panel's boxes in two columns.
std::vector<FieldBinding> customerBoxes() {
  // Object name, field and label of the buyer's boxes. They carry no place, so the form of
  // "customerleft" sets them out.
  const std::tuple<const char*, const char*, const char*> lines[] = {
      {"DBEdit9", "C_NAME", "Customer Name"}, {"DBEdit10", "C_PHONE", "Phone #"},
      {"DBEdit11", "C_ADDRESS", "Address"},   {"DBEdit12", "C_CITY", "City"},
      {"DBEdit13", "C_STATE", "State"},       {"DBEdit14", "C_ZIP", "Zip Code"},
      {"DBEdit15", "C_COUNTRY", "Country"},   {"DBEdit16", "C_EMAIL", "E-Mail Address"},
  };
  std::vector<FieldBinding> boxes;
  for (const auto& [name, field, label] : lines) boxes.push_back(box(name, field, ControlKind::Edit, label, {}, "customerleft"));
  boxes.push_back(box("DBEdit17", "DCHECK", ControlKind::Edit, "Check #", {}, "depositpanel"));
  boxes.push_back(box("DBEdit18", "DAMOUNT", ControlKind::Money, "Amount", {}, "depositpanel"));
  boxes.push_back(box("DatePicker5", "D_DATE", ControlKind::Date, "Date", {}, "depositpanel"));
  return boxes;
}

std::vector<FieldBinding> controls() {
  FieldBinding sex = box("sexcombobox", "SEX", ControlKind::Fixed, "Sex", {80, 84, 100, 22});
  sex.items = {"Male", "Female"};
  // Its values are a fixed pair rather than the rows of a table, and it has its own setting for
  // browse mode.
  sex.inBrowse = InBrowse::Refuse;
  // The parents' names take their places from the picture rectangles: a picture from 6 to 125 puts
  // its name at 128, ending before the papers panel at 154. Moving a picture moves its name with
  // it.
  std::vector<FieldBinding> all = {
      litterBox(),
      lookup("breedcombobox", "BREED", "Breed", {80, 32, 200, 22}, "Breed", "BREED_LIST"),
      box("DBEdit2", "COLOR", ControlKind::Edit, "Color", {80, 58, 200, 22}),
      sex,
      lookup("statuscombobox", "STAT", "Status", {80, 110, 200, 22}, "Disp", "STATUS"),
      box("DatePicker4", "S_DATE", ControlKind::Date, "Status Date", {80, 136, 200, 22}),
      box("DBEdit19", "NAME", ControlKind::Edit, "ID", {80, 162, 200, 22}),
      box("DBEdit7", "CHECK", ControlKind::Edit, "Check #", {64, 24, 66, 22}, "receivedpanel"),
      box("DBEdit8", "AMOUNT", ControlKind::Money, "Amount", {196, 24, 76, 22}, "receivedpanel", 136),
      litterPicture("sireimage", "M_IMAGE", "male", "simagepanel", kSireImage),
      litterPicture("damimage", "F_IMAGE", "Female", "dimagepanel", kDamImage),
      parentName("DBEdit3", "PAR_SIRE", "Sire", {kSireImage.x(), kSireImage.bottom() + 3, kSireImage.width(), 20}),
      parentName("DBEdit4", "PAR_DAM", "Dam", {kDamImage.x(), kDamImage.bottom() + 3, kDamImage.width(), 20}),
      box("DatePicker1", "APPL", ControlKind::Date, "Reg Appl", {100, 20, 240, 22}, "paperspanel"),
      box("DatePicker3", "BOS", ControlKind::Date, "Bill of Sale", {100, 46, 240, 22}, "paperspanel"),
      box("DatePicker2", "CTF", ControlKind::Date, "Reg CTF", {100, 72, 240, 22}, "paperspanel"),
      box("DBEdit5", "REG_NAME", ControlKind::Edit, "Registered Name", {140, 20, 200, 22}, "registeredpanel"),
      box("DBEdit6", "NUMBER", ControlKind::Edit, "Registered Number", {140, 46, 200, 22}, "registeredpanel"),
      inside(bound("DBCheckBox1", "NONBREEDER", ControlKind::Check, "Registered as Non-Breeder", {8, 72, 250, 22}),
             "registeredpanel"),
  };
  // The temporary vector lives for the whole loop, so its elements can be moved out instead of
  // copied.
  for (FieldBinding& b : customerBoxes()) all.push_back(std::move(b));
  all.push_back(bound("memo", "COMMENTS", ControlKind::Memo, "Comments", {4, 4, 652, 380}));
  return all;
}

// Shows the controls of one name mode: the registration boxes for registered names, the
// "ID" box for call names; a name mode that is neither leaves every one of them shown.
ControlRule nameModeRule(QStringList controls, bool shownForCallNames) {
  // The test compares the mode with the one the controls belong to. With shownForCallNames false,
  // call names give false and hide them, and registered names give true. A mode without a value is
  // answered before it is read.
  return {.controls = std::move(controls), .test = [shownForCallNames](const RuleInput& in) -> std::optional<bool> {
            if (!in.callNames) return true;
            return *in.callNames == shownForCallNames;
          }};
}

// Starts from the common definition and changes only what differs here. Buttons are fetched by
// name and altered in place, so the order of the statements counts where a name changes.
ScreenDefinition pupsDefinition() {
  ScreenDefinition s = definitionOn("pups_form", "Pups", "Pups", {660, 438, 419});
  // Mates is needed beyond the pup's own table for the litter list, the linked pictures and the
  // print; Dogdef supplies preferences and the EXAMPLE picture.
  s.otherTables = {"Dogdef", "Mates"};
  s.listTables = {"Breed", "Disp", "Obtained"};
  s.button("findbtn").action = ToolAction::None;
  // This button gets a new menu specification, whereas the help and print buttons below keep
  // theirs and have only the entries replaced.
  s.button("findbtn").menu = MenuSpec{"find", {}};
  s.button("abortbtn").label = "Abort";
  s.button("mailbtn").usableIn = {Mode::Browse};
  s.button("helpbtn").action = ToolAction::None;
  s.button("helpbtn").menu->entries = {
      namedEntry(MenuEntry::Action::Open, "Tobrin Help Menu", "tobrinhelpmenu_form"),
      namedEntry(MenuEntry::Action::Open, "Pup Screen Help", "helppup_form"),
  };
  // From here on the button answers only to "printerbtn", so the next two lines must use the new
  // name. The hints below give the old name an empty text and the new one its own.
  s.button("printbtn").name = "printerbtn";
  s.button("printerbtn").action = ToolAction::None;
  s.button("printerbtn").menu->entries = printEntries("Current Record", "All Pup Records");
  s.helpForm = "helppup_form";
  // Emptied, so this screen names no control to be disabled for want of records.
  s.disabledWhenEmpty = {};
  s.hints = usualHints({
      {"abortbtn", "Abort New Record You Just Added ..."},
      {"helpbtn", "Help Menu"},
      {"mailbtn", "Send e-mail to dunmo ..."},
      {"printbtn", {}},
      {"printerbtn", "Print Current Record ..."},
      {"sireimage", "male"},
      {"damimage", "Female"},
  });
  s.preferences.photo = false;  // two picture panels, shown and hidden by a rule
  s.preferences.nameMode = true;
  s.texts.firstRecord = "This is the First Record.";
  s.texts.lastRecord = "This is the Last Record.";
  // A panel inside another is placed relative to its parent: "customerleft" at 4,4 lies in the
  // corner of the customer panel and not of the screen.
  s.panels = {
      {.name = "receivedpanel", .geometry = kReceived, .caption = " Received ", .captionName = "receivedcaption"},
      {.name = "simagepanel", .geometry = kSireImage},
      {.name = "dimagepanel", .geometry = kDamImage},
      {.name = "paperspanel",
       .geometry = kPapers,
       .caption = "Papers Identifying Puppy were Supplied as Follows",
       .captionName = "paperscaption"},
      {.name = "registeredpanel",
       .geometry = kRegistered,
       .framed = false,
       .caption = "Enter Following if Puppy was Registered by Breeder",
       .captionName = "registeredcaption"},
      {.name = "customerpanel", .geometry = kCustomer},
      // The customer panel: the buyer's boxes and the deposit, each a label and a box a row.
      {.name = "customerleft",
       .parent = "customerpanel",
       .geometry = {4, 4, 300, 228},
       .framed = false,
       .form = PanelForm{.margins = QMargins(6, 4, 6, 4), .rowSpacing = 3}},
      {.name = "depositpanel",
       .parent = "customerpanel",
       .geometry = {312, 4, 332, 110},
       .caption = " Deposit ",
       .captionName = "depositcaption",
       .form = PanelForm{.margins = QMargins(6, 20, 6, 4), .rowSpacing = 3}},
  };
  // A new pup starts with the non-breeder box's field at "n" instead of blank.
  s.valuesOnAdd = {{.field = "NONBREEDER", .value = "n"}};
  s.controls = controls();
  // Of the three paper dates only Reg Appl and Reg CTF follow the name mode; Bill of Sale stays,
  // since a pup without registration can have one too.
  s.rules = {
      nameModeRule({"registeredpanel", "DatePicker1", "DatePicker2"}, false),
      nameModeRule({"DBEdit19"}, true),
      parentPicturesRule(),
  };
  return s;
}

// The parents' pictures of every litter number, from its first mating in table order, read
// in one pass over the matings so a print of every pup looks each litter up in the map.
std::map<QString, ParentPictures> litterPictures(Table& mates) {
  // The result is best effort: the status of the pass is discarded and the map returned with what
  // was gathered, so a problem in Mates costs pictures but not the print.
  std::map<QString, ParentPictures> pictures;
  const int litter = mates.fieldIndex("LIT_NUMBER"), sire = mates.fieldIndex("M_IMAGE"), dam = mates.fieldIndex("F_IMAGE");
  // A negative index means the table has no such field. With a closed table or a missing field the
  // map stays empty and each litter prints without pictures.
  if (!mates.isOpen() || litter < 0 || sire < 0 || dam < 0) return pictures;
  // Declared outside the loop so the strings keep their capacity from one mating to the next.
  std::string number, sirePath, damPath;
  (void)mates.forEachRecord([&](int64_t recNo, std::string_view record) {
    // appendText adds to what is there, so without clearing, a number would be joined to that of
    // the record before.
    number.clear();
    sirePath.clear();
    damPath.clear();
    // Two cases share this return: a failed read hands its error back, while a mating without a
    // litter number returns Ok and is passed over.
    if (Status s = mates.appendText(litter, recNo, record, number); !s.ok() || number.empty()) return s;
    if (Status s = mates.appendText(sire, recNo, record, sirePath); !s.ok()) return s;
    if (Status s = mates.appendText(dam, recNo, record, damPath); !s.ok()) return s;
    // try_emplace leaves an existing key alone, which makes the first mating win. If records 3 and
    // 9 both have litter 12, record 3 supplies the pictures, the same choice kLitterMating makes
    // on the screen.
    pictures.try_emplace(QString::fromStdString(number),
                         ParentPictures{QString::fromStdString(sirePath), QString::fromStdString(damPath)});
    return Status::Ok();
  });
  return pictures;
}

}  // namespace

// layOut runs in the body, after the base class has built the controls, because it looks up a
// label and a panel that must already exist.
Tpups_form::Tpups_form(Shell& shell, QWidget* parent) : RecordScreen(shell, pupsDefinition(), parent) { layOut(); }

void Tpups_form::layOut() {
  binder().label("DBEdit19")->setObjectName("Label28");

  // The customer panel's own Close.
  QWidget* customerpanel = findChild<QWidget*>("customerpanel");
  // Added by hand because it acts on its panel alone. The lookup above depends on the panel's name
  // in pupsDefinition and is used without a test for null.
  auto* close = new QPushButton("Close", customerpanel);
  close->setObjectName("customerpanelclosebtn");
  close->setAccessibleName("Close");
  // Measured from the panel's far corner: at 652 by 236 the button stands at 556,202, which leaves
  // 12 pixels to its right and 8 below.
  close->setGeometry(customerpanel->width() - 96, customerpanel->height() - 34, 84, 26);
  connect(close, &QPushButton::clicked, customerpanel, &QWidget::hide);
  // A child widget paints no background of its own by default, so without this the controls
  // beneath would show through the open panel.
  customerpanel->setAutoFillBackground(true);
  customerpanel->hide();

  auto* customer = new QPushButton("Customer-Deposit", body());
  customer->setObjectName("customerbtn");
  customer->setAccessibleName("Customer-Deposit");
  customer->setGeometry(8, 256, 140, 26);
  // Showing is not enough: widgets created later are stacked above earlier ones, so the panel is
  // also raised over its siblings. Its boxes are bound like the others, so opening or closing it
  // saves and discards nothing.
  connect(customer, &QPushButton::clicked, this, [customerpanel] {
    customerpanel->show();
    customerpanel->raise();
  });
}

// Overwrites NAME at each post in that mode, which is why the "ID" box bound to NAME is hidden
// then; with call names the typed ID stays. A failure to set the field is returned to the caller.
Status Tpups_form::beforePost() {
  // In registered-name mode the pup is listed and found under its registered name.
  if (callNames() == false) return mainTable().setText("NAME", mainTable().text("REG_NAME"));
  return Status::Ok();
}

void Tpups_form::printPages(int64_t first, int64_t last) {
  // Read once for each print, so it reflects the matings as they are now. The shared pointer lets
  // copies of the lookup function use one map and keeps it alive as long as any of them.
  auto pictures = std::make_shared<std::map<QString, ParentPictures>>(litterPictures(shell().data().Mates));
  ReportLayout report =
      puprpt1_form(QString::fromStdString(dogdef().text("EXAMPLE")), [pictures](const QString& litter) {
        // A litter without a mating, or a pup without a number, gets an empty pair of pictures.
        // The lookup uses find because operator[] would insert a new entry for each unknown
        // litter.
        const auto found = pictures->find(litter);
        return found == pictures->end() ? ParentPictures{} : found->second;
      });
  printReportPages(report, first, last);
}

}  // namespace tobrin
