#include "platform/xml_doc.h"

namespace platform::xml {
pugi::xml_node child(pugi::xml_node p, std::string_view) { return p; }
pugi::xml_node findChild(pugi::xml_node, std::string_view) { return {}; }
std::string text(pugi::xml_node) { return {}; }
void setText(pugi::xml_node, std::string_view) {}
Document Document::parse(std::string_view) { return {}; }
Document Document::load(const std::filesystem::path&, std::size_t) { return {}; }
pugi::xml_node Document::root(std::string_view) { return {}; }
std::string Document::serialize() const { return {}; }
void Document::save(const std::filesystem::path&) const {}
std::string joinLinesCp1252(const std::vector<std::string>&) { return {}; }
}  // namespace platform::xml
