#pragma once
// Where the asset loader reads its files: the assets/ folder on disk, or texts held in memory
// (tools and tests). Paths are relative to the asset root, written with '/': "levels/Level1.json".
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace _LMR {

class AssetSource {
public:
    virtual ~AssetSource() = default;
    // A name for the messages: the root folder, or "memory".
    virtual std::string Describe() const = 0;
    virtual bool RootExists() const = 0;
    // The names of the .json files directly inside folder, sorted; empty when the folder is absent.
    virtual std::vector<std::string> ListJsonFiles(std::string_view folder) const = 0;
    // The whole text of the file, or nullopt with the reason in whyNot. The loader reads several
    // files at once, so this is called from more than one thread.
    virtual std::optional<std::string> ReadText(std::string_view relativePath, std::string& whyNot) const = 0;
    // How messages name the file at relativePath: the path itself, unless the source maps it from
    // elsewhere (a level file given on the command line is named by its real path).
    virtual std::string DisplayName(std::string_view relativePath) const { return std::string(relativePath); }
};

class FileAssetSource final : public AssetSource {
public:
    explicit FileAssetSource(std::filesystem::path root) : _root(std::move(root)), _rootText(_root.string()) {}

    std::string Describe() const override { return _root.string(); }
    bool RootExists() const override;
    std::vector<std::string> ListJsonFiles(std::string_view folder) const override;
    std::optional<std::string> ReadText(std::string_view relativePath, std::string& whyNot) const override;

    // The file at relativePath, as the system's calls take it.
    std::string PathOf(std::string_view relativePath) const;

private:
    std::filesystem::path _root;
    std::string _rootText;
};

class MemoryAssetSource final : public AssetSource {
public:
    void Add(std::string relativePath, std::string text) { _files[std::move(relativePath)] = std::move(text); }

    std::string Describe() const override { return "memory"; }
    bool RootExists() const override { return true; }
    std::vector<std::string> ListJsonFiles(std::string_view folder) const override;
    std::optional<std::string> ReadText(std::string_view relativePath, std::string& whyNot) const override;

private:
    std::map<std::string, std::string, std::less<>> _files;
};

}  // namespace _LMR
