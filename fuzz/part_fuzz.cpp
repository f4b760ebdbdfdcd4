// A level part kept in a file of its own, played by a level that names it twice.
#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Quiet();
    _LMR::MemoryAssetSource source;
    fuzz::AddShipped(source, "entity_types");
    source.Add("parts/F.json", std::string(fuzz::Text(data, size)));
    source.Add("levels/L.json", R"({ "parts": ["F", "F.json"] })");
    _LMR::AssetDatabase db;
    fuzz::Load(source, db);
    fuzz::Walk(db);
    return 0;
}
