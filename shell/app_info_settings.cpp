/*
 * Passes typed settings reads and writes on to a TAppInfoXML that Store() looks up afresh at each
 * call. An object made before AppInfo exists therefore starts to work once it does, and one kept
 * past FinalizeSettings goes back to answering defaults. The fromRoot argument is left at its
 * default, so sections are looked up below the root element.
 */
#include "shell/app_info_settings.h"

#include "shell/app_info_xml.h"

// given_ tells a null store handed to the constructor from none handed over: the first stays
// without a store, the second follows AppInfo.
TAppInfoXML* TAppInfoSettings::Store() const { return given_ ? store_ : AppInfo.get(); }

double TAppInfoSettings::ReadFloat(const std::string& section, const std::string& key, double def)
{
    return Store() ? Store()->ReadFloat(section, key, def) : def;
}
int TAppInfoSettings::ReadInteger(const std::string& section, const std::string& key, int def)
{
    return Store() ? Store()->ReadInteger(section, key, def) : def;
}
bool TAppInfoSettings::ReadBool(const std::string& section, const std::string& key, bool def)
{
    return Store() ? Store()->ReadBool(section, key, def) : def;
}
void TAppInfoSettings::WriteFloat(const std::string& section, const std::string& key, double value)
{
    if (TAppInfoXML* store = Store())
        store->WriteFloat(section, key, value);
}
void TAppInfoSettings::WriteInteger(const std::string& section, const std::string& key, int value)
{
    if (TAppInfoXML* store = Store())
        store->WriteInteger(section, key, value);
}
std::string TAppInfoSettings::ReadString(const std::string& section, const std::string& key, const std::string& def)
{
    return Store() ? Store()->ReadString(section, key, def) : def;
}
void TAppInfoSettings::WriteString(const std::string& section, const std::string& key, const std::string& value)
{
    if (TAppInfoXML* store = Store())
        store->WriteString(section, key, value);
}
void TAppInfoSettings::WriteBool(const std::string& section, const std::string& key, bool value)
{
    if (TAppInfoXML* store = Store())
        store->WriteBool(section, key, value);
}
