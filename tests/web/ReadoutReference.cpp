// The desktop's readings for a table of settings, for the browser edition's
// test: reads lines "VOLT INCIDENCE DETECTOR_TENTHS surface|space [V0_TENTHS]" from stdin
// and prints, for each, the JSON object `beugung --json` prints for it (the
// same Measure and Json). One process and one lattice per crystal mode for
// the whole table, where beugung would build one per setting.
#include "Arguments.h"
#include "Output.h"
#include "Scan.h"

#include <iostream>
#include <memory>
#include <sstream>
#include <string>

int main()
{
    using namespace beugung::cli;
    std::unique_ptr<beugung::ModelState> models[2];
    std::string line;
    while (std::getline(std::cin, line)) {
        std::istringstream fields(line);
        beugung::ApparatusSetting setting;
        std::string lattice;
        if (!(fields >> setting.voltage >> setting.incidence >> setting.detector >> lattice)) {
            std::cerr << "web_reference: unreadable line: " << line << '\n';
            return 2;
        }
        // The inner potential, when given (0 otherwise).
        if (!(fields >> setting.innerPotential))
            setting.innerPotential = 0;
        setting.surfaceOnly = SurfaceOnlyAt(ParseLattice(lattice), setting.incidence);
        auto& model = models[setting.surfaceOnly ? 1 : 0];
        if (!model)
            model = ModelWithLattice(setting.surfaceOnly);
        std::cout << Json(Measure(*model, setting, true));
    }
    return 0;
}
