#include "shell/program_reset.h"

#include <filesystem>
#include <system_error>

#include "shell/app_info_xml.h"

namespace fs = std::filesystem;

const std::vector<std::string>& AutosaveFileNames()
{
    static const std::vector<std::string> names = {
        "Last.dec", "Last.mac", "Last.sld", "Last.sum", "Last.aop", "Last.eop", "Last.fvm",
        "Last.amx", "Last.lmx", "Last.dr",  "Last.amo", "Last.pvs", "Last.nwt", "Last.nwp",
        "Last.pwr", "Last.bdg", "Last.bdp", "Last.lb",  "Last.lca", "Last.ref", "Last.brk",
        "Last.irr", "Last.npv", "Last.glp", "Last.rnt", "Last.aty", "Last.fv",  "Last.qj1"};
    return names;
}

bool ResetProgramOptions()
{
    std::error_code ec;
    for (const std::string& name : AutosaveFileNames())
        fs::remove(AppDataPath / name, ec);
    const fs::path settings = AppDataPath / "Tallyra.xml";
    if (!fs::remove(settings, ec) || ec)
        return false;
    AppInfo.reset();
    AppInfo = std::make_unique<TAppInfoXML>(settings, AppDataPath);
    return true;
}
