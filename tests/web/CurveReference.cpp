// The desktop's "Messkurve" for a sequence of readings, for the browser
// edition's panel test: reads lines from stdin and prints one JSON object
// with what the desktop's curve window shows and saves for them (the same
// CurveSession).
//
//   reading VOLT INCIDENCE DETECTOR_TENTHS surface|space
//       a reading as the desktop's window takes it, its intensity computed
//       by the desktop's model
//   given VOLT INCIDENCE DETECTOR_TENTHS surface|space INTENSITY
//       a reading with the intensity the browser computed, so that the
//       files can be compared byte for byte
//   compute
//       "Kurve berechnen" for the chosen series, to its end
#include "CurveSession.h"
#include "Scan.h"

#include <nlohmann/json.hpp>

#include <iostream>
#include <memory>
#include <sstream>
#include <string>

int main()
{
    using namespace beugung;
    using namespace beugung::cli;
    std::unique_ptr<ModelState> models[2];
    CurveSession session;
    std::string line;
    while (std::getline(std::cin, line)) {
        std::istringstream fields(line);
        std::string command;
        fields >> command;
        if (command == "compute") {
            if (!session.StartComputing()) {
                std::cerr << "curve_reference: no series to compute\n";
                return 2;
            }
            while (!session.Step(64)) {
            }
            continue;
        }
        ApparatusSetting setting;
        std::string lattice;
        if ((command != "reading" && command != "given") ||
            !(fields >> setting.voltage >> setting.incidence >> setting.detector >> lattice) ||
            (lattice != "surface" && lattice != "space")) {
            std::cerr << "curve_reference: unreadable line: " << line << '\n';
            return 2;
        }
        setting.surfaceOnly = lattice == "surface";
        double intensity = 0;
        if (command == "given") {
            if (!(fields >> intensity)) {
                std::cerr << "curve_reference: no intensity in: " << line << '\n';
                return 2;
            }
        } else {
            auto& model = models[setting.surfaceOnly ? 1 : 0];
            if (!model)
                model = ModelWithLattice(setting.surfaceOnly);
            intensity = Measure(*model, setting).intensityRaw;
        }
        session.Record(setting, intensity);
    }
    nlohmann::json rows = nlohmann::json::array();
    for (const CurveTableRow& row : session.TableRows())
        rows.push_back({row.value, row.intensity});
    // The diagram's description as the desktop's window sets it.
    const plot::PlotContent content = session.Content();
    std::optional<std::pair<double, double>> range;
    if (content.kind == plot::PlotKind::Cartesian || content.sector)
        range = std::pair{content.xMin, content.xMax};
    const plot::PlotContent picture = CurveSession::PictureContent(content);
    const nlohmann::json out = {
        {"description", session.DiagramDescription(content.title, range)},
        {"title", content.title},
        {"subtitle", content.subtitle},
        {"picture_subtitle", picture.subtitle},
        {"maximum", session.MaximumText()},
        {"evaluation", session.EvaluationText()},
        {"count", session.CountText()},
        {"rows", rows},
        {"table_heads", {session.TableHead(0), session.TableHead(1)}},
        {"clear_question", session.ClearQuestion()},
        {"cleared", CurveSession::ClearedText(session.Recorder().PointCount())},
        {"cancelled", std::string(CurveSession::CancelledText)},
        {"map_cancelled", std::string(CurveSession::MapCancelledText)},
        {"map_name", std::string(CurveSession::MapName)},
        {"map_description", std::string(CurveSession::MapDescription)},
        {"csv_de", session.Csv(true)},
        {"csv_en", session.Csv(false)},
    };
    std::cout << out.dump() << '\n';
    return 0;
}
