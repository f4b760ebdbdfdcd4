#pragma once
// Copies of data assets (levels, settings and other authored records), for code that wants to
// change a record at run time without touching the authored one.
//
// A kind of asset can be cloned when it is default-constructible and either copyable or, like
// the DataAsset family (which is shared by address and deliberately not copyable), offers
//     void CopyFrom(const T& original);
// that copies its authored fields. A clone always carries the name of its original.
#include <concepts>
#include <memory>
#include <string>
#include <type_traits>

#include "framework/utils/TypeName.h"

namespace _LMR {

template <typename T>
concept DataAssetKind = std::is_class_v<T> && std::default_initializable<T> &&
    (std::copy_constructible<T> || requires(T & copy, const T& original) { copy.CopyFrom(original); });

class AssetExtension {
public:
    // A new copy of `asset`, named like it. Without an asset, logs
    // "Given asset is null, returning a default object of type {0}." and returns a default T.
    template <DataAssetKind T>
    static std::unique_ptr<T> Clone(const T* asset) {
        if (!asset) {
            LogNullAsset(TypeName<T>());
            return std::make_unique<T>();
        }
        std::unique_ptr<T> copy;
        if constexpr (std::copy_constructible<T>) {
            copy = std::make_unique<T>(*asset);
        } else {
            copy = std::make_unique<T>();
            copy->CopyFrom(*asset);
        }
        if constexpr (requires { copy->SetName(asset->Name()); }) copy->SetName(asset->Name());
        return copy;
    }

private:
    static void LogNullAsset(const std::string& typeName);
};

}  // namespace _LMR
