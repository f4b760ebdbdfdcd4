#pragma once
// Base of every authored data asset (levels, parts, entity types, settings). An asset is loaded
// once at start-up, owned by the AssetDatabase and shared by pointer: two references to the same
// file are the same object, so assets are compared by address and never copied.
#include <string>
#include <utility>

namespace _LMR {

class DataAsset {
public:
    DataAsset() = default;
    explicit DataAsset(std::string name) : _name(std::move(name)) {}
    virtual ~DataAsset() = default;
    DataAsset(const DataAsset&) = delete;
    DataAsset& operator=(const DataAsset&) = delete;

    // The asset's name: the stem of the file it was loaded from ("Level13" for levels/Level13.json).
    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }

private:
    std::string _name;
};

}  // namespace _LMR
