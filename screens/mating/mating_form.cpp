/*
 * Runs the screen on which a mating and its litter are recorded. Free functions describe it as
 * data (boxes, rules, computed fields, panels, texts), matingDefinition gathers them for
 * RecordScreen, and the class adds what a definition does not hold: extra buttons, counted labels,
 * the shared litter number notice and the certificate. showstatus and fieldChanged bring the
 * counted labels up to date, and their values are never stored. The pedigree cache and the mates
 * window are built when first needed, and a sire picked in that window comes back through
 * chooseFor.
 */
#include "screens/mating/mating_form.h"

#include <QLabel>
#include <QTimer>
#include <QToolButton>

#include "data/data_module.h"
#include "data/kennel/litter_numbers.h"
#include "data/kennel/whelping.h"
#include "data/pedigree/coi_preference.h"
#include "data/pedigree/pedigree_cache.h"
#include "data/table.h"
#include "reports/display_format.h"
#include "reports/layouts/business_header.h"
#include "reports/layouts/mating_certificate.h"
#include "reports/layouts/mating_report.h"
#include "screens/machine/caption_layout.h"
#include "screens/machine/field_binder.h"
#include "screens/machine/usual_hints.h"
#include "screens/machine/kinds/date_kind.h"
#include "screens/mating/mating_certificate_print.h"
#include "screens/mating/mating_pattern.h"
#include "screens/mating/parent_pictures.h"
#include "screens/mates/mates_form.h"
#include "screens/machine/shell.h"
#include "ui/named.h"

namespace tobrin {
namespace {

const QString kGestationForm = QStringLiteral("gestation_form");
// The error the EST_WELP computation returns when there is no projection to store.
const char* const kNeedsFirstMating =
    "The projected whelp date is counted from the 1st. mating date, which is empty. Enter the 1st. mating date, "
    "then press Successful again.";
// Used by both parent rules and by the empty-table rule, so a control added here follows all
// three.
const QStringList kMatingDateGroup = {"matingdateslabel", "date1", "date2", "date3", "artins"};

// The picture panels and the pictures in them are placed from the same rectangles. The sire's ends
// at x 464 (304 + 160), 8 short of the dam's at 472.
constexpr QRect kSireImagePanel(304, 6, 160, 120);
constexpr QRect kDamImagePanel(472, 6, 160, 120);
// As wide as the two picture panels together: 304 + 328 is 632, the dam panel's right edge at 472
// + 160. It starts 6 below their bottom edge, 6 + 120.
constexpr QRect kMatingPanel(304, 132, 328, 232);

bool bothParents(const RuleInput& in) { return !in.record.isEmpty("SIRE") && !in.record.isEmpty("DAM"); }

// A box with a label of its own at `labelPlace`, above or left of it.
FieldBinding labelled(FieldBinding binding, const QString& label, QRect labelPlace) {
  return labelAt(withLabel(std::move(binding), label), labelPlace);
}

// A box of the litter panel.
FieldBinding litterBox(const char* name, const char* field, ControlKind kind, const QString& caption, QRect place) {
  // `place` is counted from the panel's corner, not the screen's: the memo, placed at 0, 0 with
  // the panel's size, covers the whole panel.
  return inside(bound(name, field, kind, caption, place), "matingpanel");
}

// A drop-down of the dog list, labelled above; the chosen dog's picture path comes with it.
FieldBinding dogList(const char* name, const char* field, const QString& caption, QRect place, const char* picture) {
  FieldBinding b = listing(labelledBox(name, field, ControlKind::Lookup, caption, place), "Dogs", "NAME");
  b.copyOnPick = {{.from = "IMAGE", .to = picture}};
  // The label starts 18 above the box and is 16 high, which leaves a gap of 2: for a box at y 24
  // it runs from 6 to 22.
  return labelAt(b, {place.x(), place.y() - 18, place.width(), 16});
}

std::vector<FieldBinding> controls() {
  FieldBinding successful = bound("successfulbox", "SUCCESSFUL", ControlKind::Check, "Successful", {8, 226, 120, 22});
  successful.inBrowse = InBrowse::Sound;
  return {
      // Narrower than the dam's box: the button that ranks the sires stands beside it.
      dogList("MaleComboBox", "SIRE", "Select Sire", {8, 24, 250, 22}, "M_IMAGE"),
      dogList("femaleComboBox", "DAM", "Select Dam", {8, 70, 280, 22}, "F_IMAGE"),
      bound("artins", "ART_INS", ControlKind::Check, "Artificially Inseminated", {138, 98, 164, 22}),
      labelled(bound("date1", "MATED_1", ControlKind::Date, "1st. mating date", {48, 146, 240, 22}), "1st.",
               {8, 149, 38, 16}),
      labelled(bound("date2", "MATED_2", ControlKind::Date, "2nd. mating date", {48, 172, 240, 22}), "2 nd.",
               {8, 175, 38, 16}),
      labelled(bound("date3", "MATED_3", ControlKind::Date, "3rd. mating date", {48, 198, 240, 22}), "3 rd.",
               {8, 201, 38, 16}),
      successful,
      parentPicture("sireimage", "M_IMAGE", "male", "simagepanel", kSireImagePanel),
      parentPicture("damimage", "F_IMAGE", "Female", "dimagepanel", kDamImagePanel),
      labelled(litterBox("DBEdit2", "EST_WELP", ControlKind::Date, "Projected Whelp Date", {6, 22, 316, 22}),
               "Projected Whelp Date", {6, 4, 316, 16}),
      labelled(litterBox("DBEdit7", "MALE", ControlKind::Whole, "Males welped", {96, 112, 70, 22}), "Welped",
               {6, 115, 86, 16}),
      litterBox("DBEdit8", "FEMALE", ControlKind::Whole, "Females welped", {176, 112, 70, 22}),
      labelled(litterBox("DBEdit9", "MSTILL", ControlKind::Whole, "Males still born", {96, 138, 70, 22}), "Still Born",
               {6, 141, 86, 16}),
      litterBox("DBEdit10", "FSTILL", ControlKind::Whole, "Females still born", {176, 138, 70, 22}),
      labelled(litterBox("DBEdit11", "LIT_NUMBER", ControlKind::Edit, "Litter Number", {126, 166, 196, 22}),
               "Litter Number", {6, 169, 116, 16}),
      // The long date needs the panel's width: its label stands above it.
      labelled(litterBox("actwhelppicker", "WDATE", ControlKind::Date, "Actual Whelp Date", {6, 208, 316, 22}),
               "Actual Whelp Date", {6, 191, 316, 16}),
      litterBox("memo", "COMMENT", ControlKind::Memo, "Comment", QRect(QPoint(0, 0), kMatingPanel.size())),
  };
}

// Enables or disables controls by a test of the record, at the moments given.
ControlRule enabling(QStringList controls, std::function<std::optional<bool>(const RuleInput&)> test, unsigned moments,
                     std::vector<std::string> afterChangeOf = {}) {
  // The test has three answers: true enables, false disables, and nullopt leaves the controls as
  // they are. With `moments` 0 the rule is tied to changes of the fields in `afterChangeOf` alone.
  return {.controls = std::move(controls), .sets = ControlRule::Sets::Enabled, .test = std::move(test),
          .moments = moments, .afterChangeOf = std::move(afterChangeOf)};
}

std::vector<ControlRule> rules() {
  // Decides only for a table without records. Otherwise it gives no answer, so what the other
  // rules set stays in force.
  const auto emptyTable = [](const RuleInput& in) -> std::optional<bool> {
    if (in.record.recordCount() == 0) return false;
    return std::nullopt;
  };
  // On an empty table the Successful box is disabled along with the dates, though otherwise it
  // follows rules of its own.
  QStringList emptyDisables = kMatingDateGroup;
  emptyDisables << "successfulbox";
  return {
      // The mating dates need both parents: choosing the sire enables or disables them,
      // choosing the dam only ever enables them.
      enabling(kMatingDateGroup, [](const RuleInput& in) -> std::optional<bool> { return bothParents(in); },
               ControlRule::Opening | ControlRule::Erase, {"SIRE"}),
      enabling(kMatingDateGroup,
               [](const RuleInput& in) -> std::optional<bool> {
                 if (bothParents(in)) return true;
                 return std::nullopt;
               },
               0, {"DAM"}),
      // The Successful box needs a first mating date; entering one enables it.
      enabling({"successfulbox"}, [](const RuleInput& in) -> std::optional<bool> { return !in.record.isEmpty("MATED_1"); },
               ControlRule::Opening | ControlRule::Erase),
      enabling({"successfulbox"},
               [](const RuleInput& in) -> std::optional<bool> {
                 // Emptying the date gives no answer and leaves the box as it was; a press without
                 // the date is then met by the error of the EST_WELP computation.
                 if (!in.record.isEmpty("MATED_1")) return true;
                 return std::nullopt;
               },
               0, {"MATED_1"}),
      enabling(emptyDisables, emptyTable, ControlRule::Showstatus),
      // The sires are ranked for the dam chosen.
      enabling({"matesbtn"}, [](const RuleInput& in) -> std::optional<bool> { return !in.record.isEmpty("DAM"); },
               ControlRule::Showstatus | ControlRule::Erase, {"DAM"}),
      // The litter panel: shown for a successful mating when the screen opens and after
      // Erase (which puts back a SUCCESSFUL that a press had changed, so the panel follows
      // it back), hidden on an empty table; a press on the box toggles it.
      {.controls = {"matingpanel"},
       .test = [](const RuleInput& in) -> std::optional<bool> {
         // An empty or other value gives no answer, so the panel keeps the state it had.
         const std::string successful = in.record.text("SUCCESSFUL");
         if (successful == "y") return true;
         if (successful == "n") return false;
         return std::nullopt;
       },
       .moments = ControlRule::Opening | ControlRule::Erase},
      {.controls = {"matingpanel"}, .test = emptyTable, .moments = ControlRule::Showstatus},
      parentPicturesRule(),
  };
}

std::vector<ComputedRule> computed() {
  return {
      // EST_WELP is counted only on a press of the Successful box: a later change of the
      // mating date or the gestation period leaves a stored projection as it is.
      {.when = {"SUCCESSFUL"},
       .sets = {"EST_WELP"},
       .compute = [](Table& mating, const RuleInput& in) -> Status {
         // The new value of SUCCESSFUL is not looked at: the projection is counted for a press
         // either way, from the first mating date and the gestation period as they are now.
         const std::optional<Date> whelp = projectedWhelpDate(mating.date("MATED_1"), gestationDays(in.preferences));
         if (!whelp) return Status::Error(kNeedsFirstMating);
         return mating.setDate("EST_WELP", whelp);
       }},
      // The litter size the mating report prints.
      {.when = {"MALE", "FEMALE"},
       .sets = {"PUPS_WELP"},
       .compute = [](Table& mating, const RuleInput&) -> Status {
         // With both counts empty the litter size is unknown and is cleared, not stored as 0. With
         // one given the other counts as 0: MALE 4 and FEMALE empty store 4. The still born are
         // not in the sum.
         if (mating.isEmpty("MALE") && mating.isEmpty("FEMALE")) return mating.clear("PUPS_WELP");
         return mating.setNumber("PUPS_WELP", mating.number("MALE").value_or(0) + mating.number("FEMALE").value_or(0));
       }},
  };
}

ScreenDefinition matingDefinition() {
  ScreenDefinition s = definitionOn("mating_form", "Mating", "Mates", {640, 416, 397});
  s.otherTables = {"Dogdef", "Dams", "Sires"};
  s.listTables = {"Dogs"};
  // Has to come before the button lines below: they adjust the toolbar and reach through the print
  // button's menu, which must exist by then.
  applyMatingPattern(s);
  s.button("printbtn").action = ToolAction::None;  // the face does nothing; its menu prints
  // This replaces the menu's entries as a whole, so the certificate is added only afterwards.
  s.button("printbtn").menu->entries = printEntries();
  s.button("printbtn").menu->entries.push_back(namedEntry(MenuEntry::Action::PrintDocument, "Mating Certificate"));
  s.button("helpbtn").menu.reset();
  s.helpForm = "helpmating_form";
  s.memoHiddenFocus = "MaleComboBox";
  s.hints = usualHints(matingEditingHints());
  s.hints.insert({
      {"sireimage", "male"},
      {"damimage", "Female"},
      {"DBEdit11", "The Litter  # You assigned and sent to AKC"},
  });
  s.preferences.photo = false;  // two picture panels, shown and hidden by a rule
  s.preferences.hints = false;
  s.panels = {{.name = "simagepanel", .geometry = kSireImagePanel},
              {.name = "dimagepanel", .geometry = kDamImagePanel},
              {.name = "matingpanel", .geometry = kMatingPanel}};
  s.fixedTexts = {
      {"gestationlabel", "Gestation Period", {8, 101, 100, 16}},
      {"matingdateslabel", "Mating Dates", {8, 128, 280, 16}},
      {"litterdatalabel", " Litter Data ", {6, 92, 86, 16}, "matingpanel"},
      {"malelabel", "Male", {96, 92, 70, 16}, "matingpanel"},
      {"femalelabel", "Female", {176, 92, 70, 16}, "matingpanel"},
  };
  // A new mating starts with a definite "n" in both fields; the litter panel's rule answers only
  // to "y" or "n", so an empty SUCCESSFUL would decide nothing.
  s.valuesOnAdd = {{.field = "SUCCESSFUL", .value = "n"}, {.field = "ART_INS", .value = "n"}};
  // A function and not a finished layout, so EXAMPLE is read from the preferences it is handed
  // when it is called.
  s.report = {.layout = [](const Table& preferences) {
    return matingrpt1_form(QString::fromStdString(preferences.text("EXAMPLE")));
  }};
  s.controls = controls();
  s.rules = rules();
  s.computed = computed();
  return s;
}

// A label that shows a value counted for the record, read out as what it is for until then.
QLabel* addValueLabel(QWidget* parent, const char* name, const QString& purpose, QRect place) {
  // The parent widget owns the label and deletes it, so callers keep a plain pointer.
  auto* label = new QLabel(parent);
  label->setObjectName(QString::fromLatin1(name));
  label->setGeometry(place);
  setValuePurpose(label, purpose);
  return label;
}

}  // namespace

Tmating_form::Tmating_form(Shell& shell, QWidget* parent) : RecordScreen(shell, matingDefinition(), parent) {
  // Runs after the base constructor has been given the definition, because it looks up the litter
  // panel and bound boxes that the definition names.
  layOut();
}

void Tmating_form::layOut() {
  QWidget* area = body();
  auto* gestation = new QToolButton(area);
  gestation->setObjectName("SpeedButton1");
  gestation->setText("...");
  gestation->setAccessibleName("Gestation Period");
  gestation->setGeometry(110, 98, 28, 22);
  // Asked once, while the screen is being built: the button stays disabled where the gestation
  // dialog is not offered.
  gestation->setEnabled(offers(kGestationForm));
  connect(gestation, &QToolButton::clicked, this, [this] { openScreen(kGestationForm); });
  auto* mates = new QToolButton(area);
  // The rule on "matesbtn" finds the button by this name and enables it only while a dam is
  // chosen.
  mates->setObjectName("matesbtn");
  mates->setText("...");
  mates->setAccessibleName(tr("Best-matched sires"));
  mates->setToolTip(tr("The sires ranked by the inbreeding of their litter with this dam"));
  mates->setGeometry(260, 24, 28, 22);
  connect(mates, &QToolButton::clicked, this, &Tmating_form::rankSires);
  inbreedinglabel_ = addValueLabel(area, "inbreedinglabel", "Trial mating inbreeding coefficient", {8, 256, 280, 18});
  // Stays hidden until showInbreeding has a coefficient or a failure to tell.
  inbreedinglabel_->hide();

  // The two labels below become children of the panel, so they are shown and hidden with it and
  // their places are counted from its corner.
  QWidget* panel = findChild<QWidget*>("matingpanel");
  whelpwindowlabel_ = addValueLabel(panel, "whelpwindowlabel", "Whelping window", {6, 48, 316, 16});
  eightweekslabel_ = addValueLabel(panel, "eightweekslabel", "Pups 8 weeks old", {6, 66, 316, 16});

  // The projected whelp date stands out in bold green.
  QWidget* projected = binder().widget("DBEdit2");
  QFont bold = projected->font();
  bold.setBold(true);
  projected->setFont(bold);
  projected->setStyleSheet("QLineEdit { color: green; border: none; }");
  projected->setCursor(Qt::ArrowCursor);

  // Tab passes the box by and a click does not move the focus to it, though the click still
  // toggles it.
  binder().widget("successfulbox")->setFocusPolicy(Qt::NoFocus);
}

Tmating_form::~Tmating_form() = default;

bool Tmating_form::showstatus() {
  const bool shown = RecordScreen::showstatus();
  // The labels are counted only after the base has shown the record, since they read the main
  // table's current values.
  showWhelpingWindow();
  showInbreedingSoon();
  return shown;
}

void Tmating_form::addbtnClick() {
  RecordScreen::addbtnClick();
  // A new mating has no earlier litter number, so whatever number is saved with it counts as
  // changed.
  litterBefore_.clear();
}

void Tmating_form::editbtnClick() {
  RecordScreen::editbtnClick();
  // Kept for comparison at Save: editing other fields of a mating that already shares its number
  // does not bring the notice up again.
  litterBefore_ = mainTable().text("LIT_NUMBER");
}

void Tmating_form::savebtnClick() {
  RecordScreen::savebtnClick();
  // Browse mode after the base's Save is taken as the sign that the edit is finished; while it is
  // still going on, the number is not checked.
  if (mode() == Mode::Browse && mainTable().text("LIT_NUMBER") != litterBefore_) tellSharedLitter();
}

void Tmating_form::tellSharedLitter() {
  Table& mates = mainTable();
  const std::string litter = mates.text("LIT_NUMBER");
  // Remembered before the look-up, so another Save with the same number does not repeat the
  // notice.
  litterBefore_ = litter;
  auto other = otherMatingWithLitter(mates, litter, mates.recNo());
  // Stops both when the look-up fails and when no other mating has the number.
  if (!check(other.status()) || !*other) return;
  const QString number = QString::fromStdString(litter);
  const QString sire = QString::fromStdString((*other)->sire), dam = QString::fromStdString((*other)->dam);
  // The mating with the lower record number is the one the pups follow. If records 3 and 8 share a
  // number, saving record 8 gives the first text and saving record 3 the second.
  const QString text = (*other)->recNo < mates.recNo()
                           ? tr("Litter number %1 is also given to the mating of %2 and %3, which comes first in the "
                                "mating records: the pups of litter %1 follow that mating. Give each litter a number "
                                "of its own.")
                           : tr("Litter number %1 is also given to the mating of %2 and %3. The pups of litter %1 "
                                "follow this mating, which comes first in the mating records. Give each litter a "
                                "number of its own.");
  playsound();
  // All three values go in with one call, so a percent sign and digit inside a litter number or a
  // name is not taken for a place to fill.
  information(text.arg(number, sire, dam));
}

void Tmating_form::fieldChanged(const std::string& field) {
  if (field == "SUCCESSFUL") {
    QWidget* panel = findChild<QWidget*>("matingpanel");
    // The panel is flipped without reading SUCCESSFUL, so this relies on the rules having brought
    // it in step with the record before the press.
    panel->setVisible(!panel->isVisible());
  }
  showWhelpingWindow();
  // Of the mating's fields only the two parents go into the coefficient, so other changes do not
  // count it again.
  if (field == "SIRE" || field == "DAM") showInbreedingSoon();
}

// The usual whelping window beside the projected date, and once the litter is whelped the
// day its pups are 8 weeks old; shown, never stored.
void Tmating_form::showWhelpingWindow() {
  const Table& mating = mainTable();
  const QString format = QStringLiteral("mmm dd, yyyy");
  const auto window = whelpingWindow(mating.date("MATED_1"), mating.date("MATED_2"), mating.date("MATED_3"));
  // Without a window the text is emptied, so the dates of the record shown before do not remain in
  // the label.
  setValueText(whelpwindowlabel_, window ? tr("Whelping window: %1 to %2")
                                         .arg(formatDate(toQDate(window->from).value_or(QDate()), format), formatDate(toQDate(window->to).value_or(QDate()), format))
                                   : QString());
  // Counted from the actual whelp date alone, whereas the certificate falls back on the projected
  // date when the litter is not yet whelped.
  const auto weeks = eightWeeksOld(mating.date("WDATE"));
  setValueText(eightweekslabel_, weeks ? tr("Pups 8 weeks old: %1").arg(formatDate(toQDate(weeks).value_or(QDate()), format)) : QString());
}

// The certificate of the mating shown. Registers that cannot be read leave the parents
// with what the mating record holds; the certificate prints all the same.
void Tmating_form::printDocument(const QString&) {
  Table& headers = shell().data().Hdrs;
  const Result<PedigreeFormHeader> header = readBusinessHeader(headers);
  // The business header is required and a failure ends the printing here; a failed refresh of the
  // registers further down only makes the lookup null.
  if (!check(header.status())) return;
  if (!pedigrees_) pedigrees_ = std::make_unique<PedigreeCache>();
  const bool registers = pedigrees_->refresh(shell().data()).ok();
  // The source holds one finished row, gathered from the main table's current record before the
  // layout is made.
  RowsReportSource row({matingCertificateRow(shell().data(), registers ? &pedigrees_->lookup() : nullptr, mainTable(),
                                             header.value())});
  ReportLayout certificate = matingCertificate();
  printOrSave(certificate, row, PageRange::all());
}

Tmates_form& Tmating_form::matesWindow() {
  if (!mates_) {
    // The window is a child of this screen and does not outlive it, so the picker can hold on to
    // `this`. Both are set up once and used for each later ranking.
    mates_ = new Tmates_form(shell(), this);
    // The answer of chooseFor becomes the picker's: true closes the mates window, false keeps it
    // open.
    mates_->setPicker([this](const QString& sire) { return chooseFor("MaleComboBox", sire); });
  }
  return *mates_;
}

void Tmating_form::rankSires() {
  // Typed text has to be settled before DAM is read below, or the ranking could be for the dam
  // chosen earlier. If it cannot be settled, nothing is ranked.
  if (!settleTyped()) return;
  Tmates_form& mates = matesWindow();
  mates.rank(Register::Sires, QString::fromStdString(mainTable().text("DAM")));
  mates.exec();
}

void Tmating_form::showInbreedingSoon() {
  // Requests that come while one is waiting are dropped: showstatus followed at once by a change
  // of sire and of dam leads to a single count, made with the final values.
  if (inbreedingPending_) return;
  inbreedingPending_ = true;
  // A zero timer fires once control is back in the event loop, after the caller has finished with
  // the record. With `this` as its context it does not fire after the screen is destroyed.
  QTimer::singleShot(0, this, [this] {
    // Cleared before the count, so a change that comes in during it can ask for another.
    inbreedingPending_ = false;
    showInbreeding();
  });
}

void Tmating_form::showInbreeding() {
  const Table& mating = mainTable();
  const std::string sire = mating.text("SIRE");
  const std::string dam = mating.text("DAM");
  // A screen that is not visible does no counting, and a pair with a parent missing has no
  // coefficient, so the label is hidden in both cases.
  if (!isVisible() || sire.empty() || dam.empty()) {
    inbreedinglabel_->hide();
    return;
  }
  if (!pedigrees_) pedigrees_ = std::make_unique<PedigreeCache>();
  DataModule1& data = shell().data();
  const Result<Inbreeding> litter = pedigrees_->trialMating(data, sire, dam, preferredCoiGenerations(data.Dogdef));
  if (!litter.ok()) {
    setValueText(inbreedinglabel_, tr("Trial mating: %1").arg(QString::fromStdString(litter.message())));
    // Emptied because it would otherwise still list the shared ancestors of the pair counted
    // before.
    inbreedinglabel_->setToolTip(QString());
  } else {
    setValueText(inbreedinglabel_, tr("Trial mating: %1").arg(QString::fromStdString(coiLine(*litter))));
    // Each common ancestor gets a line of its own in the tooltip, where the certificate stops
    // after three.
    QStringList shares;
    for (const CommonAncestor& ancestor : litter->common)
      shares << tr("%1: %2").arg(QString::fromStdString(ancestor.name), QString::fromStdString(shareText(*litter, ancestor)));
    inbreedinglabel_->setToolTip(shares.isEmpty() ? tr("No common ancestors") : tr("Common ancestors:\n") + shares.join('\n'));
  }
  inbreedinglabel_->show();
}

}  // namespace tobrin
