#include "Resources.h"

#include <QFontDatabase>
#include <QStringList>

namespace beugung::resources {

namespace {

// Liberation Sans: the layout was measured for a narrow sans serif at 11 and
// 13 pixels; this family keeps every caption inside its box and has the
// Greek letters the labels need.
constexpr char FamilyName[] = "Liberation Sans";

QString LoadFonts()
{
    const QStringList files = {
        QStringLiteral(":/beugung/fonts/LiberationSans-Regular.ttf"),
        QStringLiteral(":/beugung/fonts/LiberationSans-Bold.ttf"),
    };
    QString family;
    for (const QString& file : files) {
        const int id = QFontDatabase::addApplicationFont(file);
        if (id < 0) {
            qWarning("Elektronenbeugung: could not load the font %s", qPrintable(file));
            continue;
        }
        const QStringList families = QFontDatabase::applicationFontFamilies(id);
        if (family.isEmpty() && !families.isEmpty())
            family = families.front();
    }
    // Even if loading failed, asking for the family by name lets a system copy
    // (or Qt's fallback) take its place.
    return family.isEmpty() ? QString::fromLatin1(FamilyName) : family;
}

}  // namespace

QString RegisterFonts()
{
    // A function-local static runs the loading once, also if several threads
    // ask at the same time.
    static const QString family = LoadFonts();
    return family;
}

}  // namespace beugung::resources
