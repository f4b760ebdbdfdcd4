// An entity type next to the shipped ones, and a level that uses every code it may have taken.
#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Quiet();
    _LMR::MemoryAssetSource source;
    fuzz::AddShipped(source, "entity_types");
    source.Add("entity_types/A_Fuzzed.json", std::string(fuzz::Text(data, size)));
    source.Add("levels/L.json", R"({ "parts": [ { "layers": [ { "grid": ["R B G", "# X P"],
        "contents": [ { "row": 1, "column": 1, "groups": ["R R R"] },
                      { "row": 1, "column": 2, "direction": "Up", "groups": ["B B B"] } ] } ] } ] })");
    _LMR::AssetDatabase db;
    fuzz::Load(source, db);
    fuzz::Walk(db);
    for (const _LMR::GridEntityType* type : db.EntityTypes()) (void)db.FindEntityTypeByCode(type->Code());
    return 0;
}
