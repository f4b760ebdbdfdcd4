// A level file: parsed, checked, and its parts listed as the game would spawn them.
#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Quiet();
    _LMR::MemoryAssetSource source;
    fuzz::AddShipped(source, "entity_types");
    fuzz::AddShipped(source, "randomizers");
    source.Add("levels/F.json", std::string(fuzz::Text(data, size)));
    source.Add("containers/main.json", R"({ "levels": ["F"] })");
    _LMR::AssetDatabase db;
    fuzz::Load(source, db);
    fuzz::Walk(db);
    return 0;
}
