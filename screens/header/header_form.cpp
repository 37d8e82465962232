/*
 * Hands the record dialog everything that sets this screen apart: its names, its title, the table
 * and nine boxes, each tying a widget's object name to one field. The class adds no behaviour of
 * its own, so loading, saving and closing all run in the base class.
 */
#include "screens/header/header_form.h"

namespace tobrin {
namespace {

// The title keeps its leading blanks: on the window's title bar they push the warning
// towards the middle.
const QString kTitle = QString(43, QLatin1Char(' ')) + QStringLiteral("WARNING - You are Allready in Edit Mode...");

// Kind, label and geometry are left at the binding's defaults; the caption is the wording a user
// meets, so it can change freely, while the field must match the table.
const std::vector<FieldBinding> kBindings = {
    {.objectName = "CNAMEedit", .field = "CNAME", .caption = "Business Name"},
    {.objectName = "OWNERedit", .field = "OWNER", .caption = "Owner(s) name"},
    {.objectName = "PHONEedit", .field = "PHONE", .caption = "Phone"},
    {.objectName = "ADDRESSedit", .field = "ADDRESS", .caption = "Address"},
    {.objectName = "CITYedit", .field = "CITY", .caption = "City"},
    {.objectName = "STATEedit", .field = "STATE", .caption = "State"},
    {.objectName = "ZIPedit", .field = "ZIP", .caption = "Zip Code"},
    {.objectName = "COUNTRYedit", .field = "COUNTRY", .caption = "Country"},
    {.objectName = "EMAILedit", .field = "EMAIL", .caption = "E-mail Address"},
};

}  // namespace

Theader_form::Theader_form(DataModule1& data, QWidget* parent)
    : RecordDialog(data,
                   {.formName = QStringLiteral("header_form"),
                    .accessibleName = QStringLiteral("Business Header"),
                    .title = kTitle,
                    .table = "Hdrs",
                    .boxes = kBindings},
                   parent) {}

}  // namespace tobrin
