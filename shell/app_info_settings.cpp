#include "shell/app_info_settings.h"

#include "shell/app_info_xml.h"

double TAppInfoSettings::ReadFloat(const std::string& section, const std::string& key, double def)
{
    return AppInfo ? AppInfo->ReadFloat(section, key, def) : def;
}
int TAppInfoSettings::ReadInteger(const std::string& section, const std::string& key, int def)
{
    return AppInfo ? AppInfo->ReadInteger(section, key, def) : def;
}
bool TAppInfoSettings::ReadBool(const std::string& section, const std::string& key, bool def)
{
    return AppInfo ? AppInfo->ReadBool(section, key, def) : def;
}
void TAppInfoSettings::WriteFloat(const std::string& section, const std::string& key, double value)
{
    if (AppInfo)
        AppInfo->WriteFloat(section, key, value);
}
void TAppInfoSettings::WriteInteger(const std::string& section, const std::string& key, int value)
{
    if (AppInfo)
        AppInfo->WriteInteger(section, key, value);
}
std::string TAppInfoSettings::ReadString(const std::string& section, const std::string& key, const std::string& def)
{
    return AppInfo ? AppInfo->ReadString(section, key, def) : def;
}
void TAppInfoSettings::WriteString(const std::string& section, const std::string& key, const std::string& value)
{
    if (AppInfo)
        AppInfo->WriteString(section, key, value);
}
void TAppInfoSettings::WriteBool(const std::string& section, const std::string& key, bool value)
{
    if (AppInfo)
        AppInfo->WriteBool(section, key, value);
}
