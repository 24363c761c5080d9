#include "Messages.h"

#include "Arguments.h"

#include <clocale>
#include <cstring>
#include <locale.h>

namespace beugung::cli {

namespace {

const std::string HelpHint = " (--help zeigt alle Optionen)";

std::string ListHint(Axis axis)
{
    return LimitsOf(axis).unitsPerDisplayed == 1 ? "mehrere durch / oder Kommas getrennt"
                                                 : "mehrere durch / getrennt";
}

std::string StepValues(Axis axis)
{
    const AxisLimits& limits = LimitsOf(axis);
    const std::string span = DisplayValue(axis, limits.max - limits.min);
    switch (axis) {
    case Axis::Detector:
        return "Grad von 0.1 bis " + span + " in Schritten von 0.1";
    case Axis::Voltage:
        return "ganze Volt von 1 bis " + span;
    case Axis::Incidence:
        break;
    }
    return "ganze Grad von 1 bis " + span;
}

// 50,7 -> 50.7: the value the user most likely meant, for the hint.
std::string WithPoint(std::string text)
{
    for (char& c : text)
        if (c == ',')
            c = '.';
    return text;
}

}  // namespace

std::string AcceptedValues(Axis axis)
{
    switch (axis) {
    case Axis::Detector:
        return "Grad von -90 bis 90 in Schritten von 0.1";
    case Axis::Voltage:
        return "ganze Volt von 8 bis 640";
    case Axis::Incidence:
        break;
    }
    return "ganze Grad von 0 bis 90";
}

std::string AcceptedBy(std::string_view option)
{
    for (Axis axis : {Axis::Detector, Axis::Voltage, Axis::Incidence})
        if (option == LimitsOf(axis).option)
            return AcceptedValues(axis);
    if (option == "--lattice")
        return "auto, surface oder space";
    if (option == "--scan")
        return "detector, voltage oder incidence";
    if (option == "--plot")
        return "eine Datei mit der Endung .svg oder .png";
    if (option == "--size")
        return "Breite x H\u00F6he in Pixeln, etwa 1200x900";
    if (option == "--output")
        return "eine Datei f\u00FCr die Ausgabe";
    return "einen Wert der Einstellung, die --scan durchl\u00E4uft";
}

std::string Quoted(std::string_view text)
{
    return "\u201E" + std::string(text) + "\u201C";
}

std::string SystemErrorText(int error)
{
    // The translation is converted into the codeset of the calling thread's
    // locale, so the German locale is made the thread's own for the call;
    // strerror_l alone would give "Ger?t" in a program started in the C
    // locale.
    static const locale_t german = [] {
        for (const char* name : {"de_DE.UTF-8", "de_DE.utf8"})
            if (const locale_t locale = newlocale(LC_ALL_MASK, name, static_cast<locale_t>(nullptr)))
                return locale;
        return static_cast<locale_t>(nullptr);
    }();
    if (german == nullptr)
        return std::strerror(error);
    const locale_t previous = uselocale(german);
    std::string text = strerror_l(error, german);
    uselocale(previous);
    return text;
}

int ExitStatusOf(const Problem& problem)
{
    switch (problem.fault) {
    case Fault::CannotWrite:
    case Fault::NoDrawingPlatform:
    case Fault::EncodingFailed:
        return ExitWriteFailed;
    default:
        return ExitUsage;
    }
}

std::string Phrase(const Problem& p)
{
    const std::string& option = p.option;
    switch (p.fault) {
    case Fault::MissingValue:
        return option + " braucht einen Wert: " + AcceptedBy(option);
    case Fault::TakesNoValue:
        return option + " ist ein Schalter und nimmt keinen Wert, nicht " + Quoted(p.text);
    case Fault::Repeated:
        return option + " darf nur einmal vorkommen";
    case Fault::UnknownOption:
        return "unbekannte Option " + Quoted(p.text) + HelpHint;
    case Fault::UnexpectedArgument:
        return "unerwartetes Argument " + Quoted(p.text) + HelpHint;
    case Fault::Unparsable:
        return "die Befehlszeile ist nicht lesbar: " + p.text + HelpHint;
    case Fault::BadValue:
        return option + " erwartet " + AcceptedValues(p.axis) + ", nicht " + Quoted(p.text);
    case Fault::BadListItem:
        return option + " erwartet " + AcceptedValues(p.axis) + " (" + ListHint(p.axis) + "), nicht " +
               Quoted(p.text);
    case Fault::DecimalComma:
        return option + " erwartet Zahlen mit Dezimalpunkt, nicht " + Quoted(p.text) + " (" + WithPoint(p.text) +
               " f\u00FCr einen Wert; mehrere Werte durch / getrennt, etwa 40/50.7)";
    case Fault::ListTooLong:
        return option + " nimmt h\u00F6chstens " + std::to_string(MaxListLength) + " Werte, nicht " + p.text;
    case Fault::ListRepeats:
        return option + " nennt den Wert " + p.text + " mehrmals";
    case Fault::ListWithoutScan:
        return option + " nimmt mehrere Werte nur zusammen mit --scan, nicht " + Quoted(p.text);
    case Fault::TwoLists:
        return "nur eine Einstellung darf mehrere Werte haben, hier " + p.other + " und " + option;
    case Fault::ScannedAndGiven:
        return option + " wird von --scan " + LimitsOf(p.axis).name +
               " durchlaufen; den Bereich geben --from, --to und --step an";
    case Fault::BadStep:
        return "--step erwartet bei --scan " + std::string(LimitsOf(p.axis).name) + " " + StepValues(p.axis) +
               ", nicht " + Quoted(p.text);
    case Fault::EmptyRange:
        return "--from " + p.text + " bis --to " + p.other +
               " ist ein leerer Bereich; --from muss kleiner als --to sein (" + LimitsOf(p.axis).name + ": " +
               AcceptedValues(p.axis) + ")";
    case Fault::OnlyWithScan:
        return option + " gilt nur zusammen mit --scan";
    case Fault::OnlyWithPlot:
        return option + " gilt nur zusammen mit --plot";
    case Fault::NotWithScan:
        return option + " gilt nicht zusammen mit --scan (die Abtastung wird als CSV ausgegeben)";
    case Fault::NotWithPlot:
        return option + " gilt nicht zusammen mit --plot (es betrifft nur die CSV-Ausgabe)";
    case Fault::BadScanName:
        return "--scan erwartet detector, voltage oder incidence, nicht " + Quoted(p.text);
    case Fault::BadLattice:
        return "--lattice erwartet auto (wie das Fenster: 2D-Reflexionsgitter bei senkrechtem Einfall, sonst "
               "Raumgitter), surface (2D-Reflexionsgitter) oder space (Raumgitter), nicht " +
               Quoted(p.text);
    case Fault::BadSize:
        return "--size erwartet Breite x H\u00F6he in Pixeln, je 200 bis 6000, etwa 1200x900, nicht " +
               Quoted(p.text);
    case Fault::BadPictureName:
        return "--plot erwartet eine Datei mit der Endung .svg oder .png, nicht " + Quoted(p.text);
    case Fault::CannotWrite:
        if (p.text.empty())
            return "kann nicht in die Standardausgabe schreiben: " + SystemErrorText(p.error);
        return option + ": kann " + p.text + " nicht schreiben: " + SystemErrorText(p.error);
    case Fault::NoDrawingPlatform:
        return "--plot: kann nicht zeichnen, Qt fehlt die Plattform: " + p.text;
    case Fault::EncodingFailed:
        return "--plot: kann " + p.text + " nicht als Bild kodieren";
    }
    return p.text;
}

}  // namespace beugung::cli
