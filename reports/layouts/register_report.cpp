/*
 * Builds the page that shows one dog's record and keeps the list that ties each form name to a
 * title and a table. The layout runs from the top down: four names, the picture with the facts
 * beside it, then the contact columns, which addContact writes. Positions derive from the
 * constants below, so a changed row height or picture size also moves what stands under it. Fields
 * are only named here; the choice between a record's own picture and the placeholder is left to
 * the beforePrint hook.
 */
#include "reports/layouts/register_report.h"

namespace tobrin {
namespace {

// Used both where the picture item is placed and where its beforePrint hook is set, so the two
// places must keep the same name.
const QString kPicture = QStringLiteral("QRImage1");
const QString kLongDate = QStringLiteral("dddd, mmmm dd, yyyy");
const QColor kNavy(0, 0, 128);

// Geometry of the detail band, in units (96 to the inch) from the band's top-left corner.
constexpr double kRow = 26;                 // one line of Arial 12
constexpr double kNameLabelWidth = 150;     // "Registered Name:" and its neighbours
// The four name rows start at 8 and end at 8 + 4 * 26 = 112, just above the picture's top at 116.
constexpr double kPictureTop = 4 * kRow + 12;
constexpr double kPictureSide = 2.9 * 96;   // the square the picture is stretched to
constexpr double kFactsLabelRight = 474;    // right edge of the right-aligned label column
constexpr double kFactsValueLeft = 480;
// 116 + 278.4 + 14 = 408.4. The nine facts, 30 apart, end at 382, above the picture's bottom edge
// at 394.4; a tenth would reach 412 and run into the contacts.
constexpr double kBlockTop = kPictureTop + kPictureSide + 14;
constexpr double kHeadingHeight = 30;       // Arial 14 heading
// 30 + 7 * 26 + 16 = 228. The 7 is the number of entries in kContactLines: one more line there
// without raising it would push the upper block into the lower one.
constexpr double kBlockHeight = kHeadingHeight + 7 * kRow + 16;
constexpr double kContactLabelWidth = 86;   // "Zip Code:", "Phone #:" ...
// Must hold both contact blocks, which end at 408.4 + 2 * 228 = 864.4. With the title band's 60 it
// comes to 940, within the 960 between the margins of a Letter page, so the first record fits
// under the title.
constexpr double kDetailHeight = 880;       // more than half a page: one record per page

QFont detailFont() { return QFont(QStringLiteral("Arial"), 12); }

QFont headingFont() {
  QFont font(QStringLiteral("Arial"), 14);
  font.setBold(true);
  font.setUnderline(true);
  return font;
}

// longDate picks dateField with kLongDate for the value instead of a plain field.
struct Fact {
  const char* label;
  const char* field;
  bool longDate;
};

// Right of the picture, labels right-aligned against one column of values.
constexpr Fact kFacts[] = {
    {"Registration Number:", "REG_NUMBER", false}, {"Breed:", "BREED", false},
    {"Date of Birth:", "BIRTH_DATE", true},        {"Color Markings:", "COLOR", false},
    {"Tattoo or Micro Chip ID:", "ID", false},     {"How was Dog Acquired:", "ACQ", false},
    {"Date Acquired:", "ACQ_DATE", true},          {"Present Status of Dog:", "DISP", false},
    {"Status Date:", "DISP_DATE", true},
};

// The four contact columns: heading and field prefix; the lines are the same in each.
struct Contact {
  const char* heading;
  const char* prefix;
};
// Indexed by block, then side: owners stand above breeders, and the present one stands left of the
// previous one.
constexpr Contact kContacts[2][2] = {
    {{"Present Owner:", "O_"}, {"Previous Owner:", "PO_"}},
    {{"Present Breeder:", "B_"}, {"Previous Breeder:", "PB_"}},
};
constexpr std::pair<const char*, const char*> kContactLines[] = {
    {"Name:", "NAME"}, {"Phone #:", "PHONE"}, {"Address:", "ADDRESS"}, {"City:", "CITY"},
    {"State:", "STATE"}, {"Zip Code:", "ZIP"}, {"E-Mail:", "EMAIL"},
};

// Stacks a heading and seven lines downwards from at, 212 units in all. Prefix and suffix join
// into the field name, so "PO_" and "ZIP" give PO_ZIP.
void addContact(std::vector<ReportItem>& items, const Contact& contact, QPointF at, double width) {
  ReportItem heading = label(QRectF(at, QSizeF(width, kHeadingHeight)), QString::fromLatin1(contact.heading), headingFont());
  heading.color = kNavy;
  items.push_back(heading);
  double y = at.y() + kHeadingHeight;
  for (const auto& [text, suffix] : kContactLines) {
    items.push_back(label(QRectF(at.x(), y, kContactLabelWidth, kRow), QString::fromLatin1(text), detailFont()));
    items.push_back(field(QRectF(at.x() + kContactLabelWidth + 4, y, width - kContactLabelWidth - 4, kRow),
                          QString::fromLatin1(contact.prefix) + QString::fromLatin1(suffix), detailFont()));
    y += kRow;
  }
}

}  // namespace

// Built on the first call and never changed afterwards, so the pointers registerReport hands out
// stay valid while the program runs.
const std::vector<RegisterReport>& registerReports() {
  static const std::vector<RegisterReport> reports = {
      {QStringLiteral("damrpt1_form"), QStringLiteral("Dam Record"), "Dams"},
      {QStringLiteral("sirerpt1_form"), QStringLiteral("Sire Record"), "Sires"},
      {QStringLiteral("femalerpt1_form"), QStringLiteral("Female Record"), "Females"},
      {QStringLiteral("malerpt1_form"), QStringLiteral("Male Record"), "Males"},
  };
  return reports;
}

// The whole name must match, case included: "DamRpt1_form" finds nothing.
const RegisterReport* registerReport(const QString& formName) {
  for (const RegisterReport& r : registerReports())
    if (r.formName == formName) return &r;
  return nullptr;
}

ReportLayout registerrpt1_form(const QString& title, const QString& placeholderPicture) {
  ReportLayout report;
  report.title = QStringLiteral("damreport");  // the print job's name, the same for all four
  report.paper = QPageSize::Letter;
  report.orientation = QPageLayout::Portrait;
  report.margins = QMarginsF(millimetres(12.7), millimetres(12.7), millimetres(12.7), millimetres(12.7));
  report.font = QFont(QStringLiteral("Arial"), 10);
  // Read after the paper and margins are set because it depends on them: 8.5 inches less two
  // margins of half an inch is 720 units.
  const double width = report.printableSize().width();

  Band titleBand;
  titleBand.height = 60;
  ReportItem caption = label(QRectF(0, 4, width, 48), title, QFont(QStringLiteral("Times New Roman"), 26));
  caption.color = kNavy;
  caption.alignment = Qt::AlignHCenter | Qt::AlignTop;
  titleBand.items = {caption, line(QPointF(0, 58), QPointF(width, 58), 3)};
  report.titleBand = titleBand;

  std::vector<ReportItem>& items = report.detail.items;
  const std::pair<const char*, const char*> names[] = {
      {"Registered Name:", "REG_NAME"}, {"Call Name:", "CALL_NAME"}, {"Sired by:", "PAR_SIRE"}, {"Whelped by:", "PAR_DAM"}};
  double y = 8;
  for (const auto& [text, name] : names) {
    items.push_back(label(QRectF(0, y, kNameLabelWidth, kRow), QString::fromLatin1(text), detailFont()));
    items.push_back(field(QRectF(kNameLabelWidth + 6, y, width - kNameLabelWidth - 6, kRow), QString::fromLatin1(name), detailFont()));
    y += kRow;
  }

  items.push_back(picture(kPicture, QRectF(0, kPictureTop, kPictureSide, kPictureSide)));
  y = kPictureTop;
  for (const Fact& fact : kFacts) {
    // The label's box runs from 286.4 to 474, which leaves 6 units before the values.
    ReportItem name = label(QRectF(kPictureSide + 8, y, kFactsLabelRight - kPictureSide - 8, kRow),
                            QString::fromLatin1(fact.label), detailFont());
    name.alignment = Qt::AlignRight | Qt::AlignTop;
    items.push_back(name);
    const QRectF box(kFactsValueLeft, y, width - kFactsValueLeft, kRow);
    items.push_back(fact.longDate ? dateField(box, QString::fromLatin1(fact.field), kLongDate, detailFont())
                                  : field(box, QString::fromLatin1(fact.field), detailFont()));
    y += kRow + 4;
  }

  // (720 - 20) / 2 = 350, so the right-hand contacts start at 370.
  const double columnWidth = (width - 20) / 2;
  for (int block = 0; block < 2; ++block)
    for (int side = 0; side < 2; ++side)
      addContact(items, kContacts[block][side], QPointF(side * (columnWidth + 20), kBlockTop + block * kBlockHeight),
                 columnWidth);

  report.detail.height = kDetailHeight;
  // QRBand1BeforePrint: the record's picture, or the placeholder for a record without one.
  report.detail.beforePrint = pictureOrPlaceholder(kPicture, QStringLiteral("IMAGE_NAME"), placeholderPicture);
  return report;
}

}  // namespace tobrin
