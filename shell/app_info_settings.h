// The settings store as the calculators' buffers see it: a small interface they save and restore their last
// calculation and options through, and its implementation over the program's store (AppInfo).
#pragma once

#include <string>

// What a calculator's buffer needs of the settings store: typed reads that take the current value as
// default, and writes. TAppInfoSettings answers from the program's store; tests use a map.
class ISSSettings {
public:
    virtual ~ISSSettings() = default;
    virtual double ReadFloat(const std::string& section, const std::string& key, double def) = 0;
    virtual int ReadInteger(const std::string& section, const std::string& key, int def) = 0;
    virtual bool ReadBool(const std::string& section, const std::string& key, bool def) = 0;
    virtual void WriteFloat(const std::string& section, const std::string& key, double value) = 0;
    virtual void WriteInteger(const std::string& section, const std::string& key, int value) = 0;
    virtual void WriteBool(const std::string& section, const std::string& key, bool value) = 0;
    // Texts (stored dates); a store without texts keeps nothing and answers the default.
    virtual std::string ReadString(const std::string& /*section*/, const std::string& /*key*/, const std::string& def)
    {
        return def;
    }
    virtual void WriteString(const std::string& /*section*/, const std::string& /*key*/, const std::string& /*value*/)
    {
    }
};

class TAppInfoXML;

// The program's settings store (AppInfo), or the one store given; while there is none, reads answer the default
// and writes are dropped.
class TAppInfoSettings : public ISSSettings {
public:
    TAppInfoSettings() = default;
    explicit TAppInfoSettings(TAppInfoXML* store) : store_(store), given_(true) {}
    double ReadFloat(const std::string& section, const std::string& key, double def) override;
    int ReadInteger(const std::string& section, const std::string& key, int def) override;
    bool ReadBool(const std::string& section, const std::string& key, bool def) override;
    void WriteFloat(const std::string& section, const std::string& key, double value) override;
    void WriteInteger(const std::string& section, const std::string& key, int value) override;
    void WriteBool(const std::string& section, const std::string& key, bool value) override;
    std::string ReadString(const std::string& section, const std::string& key, const std::string& def) override;
    void WriteString(const std::string& section, const std::string& key, const std::string& value) override;

private:
    TAppInfoXML* Store() const;
    TAppInfoXML* store_ = nullptr;
    bool given_ = false;
};
