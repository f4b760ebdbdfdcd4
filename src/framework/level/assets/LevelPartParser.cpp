/*
 * Builds a GridLevelPartData from the JSON object of one part. ParseGridLevelPart settles the
 * board size first, since every layer is checked against it, then ParseLayer turns each layer's
 * text rows into entity types and its "contents" into entries. Only when every layer parsed are
 * they stored and checked together: contents, stack sizes, palette, and whether the board can end.
 * Cells are indexed column + row * width with row 0 at the top. Problems are reported as they are
 * found and reading goes on where it can; any new error makes the result null, while warnings do
 * not.
 */
#include "framework/level/assets/LevelPartParser.h"

#include <algorithm>
#include <cctype>
#include <optional>

#include <fmt/format.h>

#include "framework/grid/GridMethods.h"
#include "framework/level/assets/AssetDatabase.h"
#include "framework/level/assets/BoardCheck.h"
#include "framework/utils/Direction4.h"

namespace _LMR {

using engine::Int2;
using nlohmann::json;

namespace {

using Rows = std::vector<std::vector<std::string>>;
using TypeList = std::vector<const GridEntityType*>;

// The box and pipe contents written for one cell of one layer.
struct ContentEntry {
    // The entry's own path, such as "layers[0].contents[2]", kept so that later checks can name
    // it.
    std::string field;
    // column + row * width, the same index that ParsedLayer::types uses.
    size_t cellIndex = 0;
    GridLevelPartLayer::Groups groups;
    // Set as soon as a direction is written, so CheckContents can point out one that nobody reads.
    bool hasDirection = false;
};

// A layer between parsing and storing. The entries stay in a list here because the checks need to
// name them; ParseGridLevelPart later spreads them over one slot per cell.
struct ParsedLayer {
    std::string field;  // "layers[1]", or "parts[0].layers[1]" inside a level file
    TypeList types;     // one per cell, reading order
    std::vector<ContentEntry> contents;
};

std::string CellName(int row, int column) { return fmt::format("row {}, column {}", row, column); }

// The rows of a "grid" field, each split into its words; nullopt (reported) when the shape is wrong.
std::optional<Rows> ReadGridRows(JsonObject& layer) {
    const json* grid = layer.Get("grid", true);
    if (grid == nullptr) return std::nullopt;
    const std::string field = layer.FieldName("grid");
    if (!grid->is_array()) {
        layer.Error(field, fmt::format("expected a list of text rows, found {}", JsonTypeName(*grid)));
        return std::nullopt;
    }
    Rows rows;
    // A bad row does not stop the loop, so all of them are reported. The rows are then refused as
    // a whole, since leaving one out would shift the later rows up.
    bool ok = true;
    for (size_t r = 0; r < grid->size(); ++r) {
        const json& row = (*grid)[r];
        if (!row.is_string()) {
            layer.Error(fmt::format("{}, row {}", field, r),
                        fmt::format("expected a text row, found {}", JsonPreview(row)));
            ok = false;
            continue;
        }
        rows.push_back(SplitWords(row.get<std::string>()));
    }
    if (!ok) return std::nullopt;
    return rows;
}

// The size of layer 0's grid, read without reporting anything (the full parse reports).
std::optional<Int2> PeekGridSize(const json* layers) {
    // Width comes from the first row's words and height from the number of rows, so ["R G .", "B .
    // ."] gives 3 x 2. A blank first row gives width 0, which the caller refuses. ParseLayer later
    // checks that the other rows agree. Looking at the json directly keeps this silent.
    if (layers == nullptr || !layers->is_array() || layers->empty()) return std::nullopt;
    const json& first = (*layers)[0];
    if (!first.is_object()) return std::nullopt;
    auto grid = first.find("grid");
    if (grid == first.end() || !grid->is_array() || grid->empty() || !(*grid)[0].is_string()) return std::nullopt;
    const auto words = SplitWords((*grid)[0].get<std::string>());
    return Int2{static_cast<int>(words.size()), static_cast<int>(grid->size())};
}

// `field` names the place for an error message; it is only called when there is one to report
// (a board has thousands of cells and no errors, as a rule).
template <typename FieldName>
const GridEntityType* ResolveCode(const std::string& code, const FieldName& field, const JsonObject& context,
                                  const AssetDatabase& database, bool emptyAllowed, bool& ok) {
    // Null means either an allowed empty cell or an error, and only ok tells them apart. ok is set
    // to false on an error and never back to true, so callers can pass the same flag through a
    // whole loop.
    if (code == kEmptyCellCode) {
        if (!emptyAllowed) {
            context.Error(field(), "'.' marks an empty cell and cannot stand for a character here");
            ok = false;
        }
        return nullptr;
    }
    const GridEntityType* type = database.FindEntityTypeByCode(code);
    if (type == nullptr) {
        context.Error(field(), fmt::format("unknown type code '{}'", code));
        ok = false;
    }
    return type;
}

// One group: "R G B" or ["R", "G", "B"], bottom first.
bool ReadGroup(const json& value, const std::string& field, const JsonObject& context, const AssetDatabase& database,
               GridLevelPartLayer::Group& out) {
    // An empty string or list gives an empty group and succeeds. On failure out may hold the codes
    // that did resolve, so the caller must drop it.
    std::vector<std::string> codes;
    if (value.is_string()) {
        codes = SplitWords(value.get<std::string>());
    } else if (value.is_array()) {
        for (size_t i = 0; i < value.size(); ++i) {
            if (!value[i].is_string()) {
                context.Error(fmt::format("{}[{}]", field, i),
                              fmt::format("expected a type code, found {}", JsonPreview(value[i])));
                return false;
            }
            // Each item is split as well, so ["R G", "B"] gives the same three codes as "R G B".
            for (auto& word : SplitWords(value[i].get<std::string>())) codes.push_back(std::move(word));
        }
    } else {
        context.Error(field, fmt::format("expected type codes such as \"R G B\", found {}", JsonPreview(value)));
        return false;
    }
    // The limit is checked before any lookup, so an overlong group gives one message instead of
    // one for each unknown code.
    if (codes.size() > static_cast<size_t>(AssetLimits::kCharactersPerGroup)) {
        context.Error(field, fmt::format("{} characters, more than the limit of {}", codes.size(),
                                         AssetLimits::kCharactersPerGroup));
        return false;
    }
    // Goes through all the codes even after a failure, so each unknown one is reported.
    bool ok = true;
    for (const std::string& code : codes) {
        const GridEntityType* type = ResolveCode(
            code, [&] { return field; }, context, database, false, ok);
        if (type != nullptr) out.entityTypes.push_back(type);
    }
    return ok;
}

// "Up", "Right", "Down", "Left" (any case) or a one-step vector [x, y].
bool ReadDirection(const json& value, const std::string& field, const JsonObject& context, Int2& out) {
    if (value.is_string()) {
        std::string name = value.get<std::string>();
        // Only this copy is lowered; the message below quotes the text as written. The unsigned
        // char parameter matters because std::tolower is undefined for negative values, which a
        // plain char can hold for non-ASCII text.
        std::transform(name.begin(), name.end(), name.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        static constexpr std::pair<const char*, Direction4> kNames[] = {{"up", Direction4::Up},
                                                                        {"right", Direction4::Right},
                                                                        {"down", Direction4::Down},
                                                                        {"left", Direction4::Left}};
        for (const auto& [known, direction] : kNames) {
            if (name == known) {
                out = Direction4Methods::ToVector2Int(direction);
                return true;
            }
        }
        context.Error(field,
                      fmt::format("'{}' is not a direction (Up, Down, Left or Right)", value.get<std::string>()));
        return false;
    }
    int x = 0, y = 0;
    // A list of the wrong length, or with an item that is not a 32-bit integer, falls through to
    // the general message at the end. The length is tested first, so both items exist when they
    // are read.
    if (value.is_array() && value.size() == 2 && JsonToInt(value[0], x) && JsonToInt(value[1], y)) {
        // Measured from the origin, so the vector itself must be a single step to a neighbouring
        // cell.
        if (!GridMethods::AreNeighbourPositions(Int2{0, 0}, Int2{x, y})) {
            context.Error(field, fmt::format("({}, {}) is not one step; use Up, Down, Left, Right or one of "
                                             "[0, 1], [0, -1], [-1, 0], [1, 0]",
                                             x, y));
            return false;
        }
        out = Int2{x, y};
        return true;
    }
    context.Error(field, fmt::format("expected Up, Down, Left, Right or [x, y], found {}", JsonPreview(value)));
    return false;
}

// Adds the valid entries to parsed.contents and reports the others. It returns nothing: ParseLayer
// learns of a failure from the error count.
void ReadContents(JsonObject& layer, int width, int height, const AssetDatabase& database, ParsedLayer& parsed) {
    const json* contents = layer.Get("contents");
    if (contents == nullptr) return;
    const std::string field = layer.FieldName("contents");
    if (!contents->is_array()) {
        layer.Error(field, fmt::format("expected a list of cells, found {}", JsonTypeName(*contents)));
        return;
    }
    // For each cell, the index in parsed.contents of the entry that describes it, or -1 when there
    // is none yet. The caller has already held width * height to the board limit.
    std::vector<int> entryAt(static_cast<size_t>(width * height), -1);
    for (size_t k = 0; k < contents->size(); ++k) {
        JsonObject entry((*contents)[k], layer.File(), fmt::format("{}[{}]", field, k), layer.Messages());
        if (!entry.IsObject()) continue;
        ContentEntry parsedEntry;
        parsedEntry.field = entry.Path();
        int row = -1, column = -1;
        // Both are read, so a bad row and a bad column are both reported.
        const bool rowRead = entry.ReadInt("row", row, true);
        const bool columnRead = entry.ReadInt("column", column, true);
        bool ok = rowRead && columnRead;
        // Range checks wait for ok, because a row or column that could not be read still holds its
        // -1 and has already been reported.
        if (ok && (row < 0 || row >= height)) {
            entry.Error(entry.FieldName("row"),
                        fmt::format("{} is outside the board (rows 0 to {}, 0 is the top row)", row, height - 1));
            ok = false;
        }
        if (ok && (column < 0 || column >= width)) {
            entry.Error(entry.FieldName("column"),
                        fmt::format("{} is outside the board (columns 0 to {})", column, width - 1));
            ok = false;
        }
        const json* groups = entry.Get("groups");
        const json* direction = entry.Get("direction");
        // An entry with only a direction is valid: a pipe takes its direction from layer 0 but may
        // have its groups in another layer.
        if (groups == nullptr && direction == nullptr) {
            entry.Error(entry.Path(), "gives neither groups nor a direction");
            ok = false;
        }
        if (groups != nullptr) {
            const std::string groupsField = entry.FieldName("groups");
            if (!groups->is_array()) {
                entry.Error(groupsField, fmt::format("expected a list of groups such as [\"R G B\"], found {}",
                                                     JsonPreview(*groups)));
                ok = false;
            } else if (groups->size() > static_cast<size_t>(AssetLimits::kGroupsPerPipe)) {
                entry.Error(groupsField, fmt::format("{} groups, more than the limit of {}", groups->size(),
                                                     AssetLimits::kGroupsPerPipe));
                ok = false;
            } else {
                for (size_t g = 0; g < groups->size(); ++g) {
                    GridLevelPartLayer::Group group;
                    // The call stands before "&& ok" so that a group after a bad one is still read
                    // and its errors reported. The reverse order would skip it.
                    ok = ReadGroup((*groups)[g], fmt::format("{}[{}]", groupsField, g), entry, database, group) && ok;
                    // Pushed even when bad, which does no harm because ok is then false and the
                    // whole entry is dropped below.
                    parsedEntry.groups.groups.push_back(std::move(group));
                }
            }
        }
        if (direction != nullptr) {
            parsedEntry.hasDirection = true;
            ok = ReadDirection(*direction, entry.FieldName("direction"), entry, parsedEntry.groups.direction) && ok;
        }
        entry.WarnAboutUnknownFields();
        if (!ok) continue;
        // On a board 5 wide, row 2 and column 3 give 3 + 2 * 5 = 13. The checks above keep this
        // inside entryAt.
        parsedEntry.cellIndex = static_cast<size_t>(column + row * width);
        int& previous = entryAt[parsedEntry.cellIndex];
        // Two entries for one cell in the same layer are an error. Entries dropped earlier never
        // claimed their cell, so they do not count as the first description.
        if (previous >= 0) {
            entry.Error(entry.Path(), fmt::format("{} is already described by {}", CellName(row, column),
                                                  parsed.contents[static_cast<size_t>(previous)].field));
            continue;
        }
        // The size before the push is the index the new entry gets. previous refers into entryAt,
        // so this marks the cell as taken.
        previous = static_cast<int>(parsed.contents.size());
        parsed.contents.push_back(std::move(parsedEntry));
    }
}

// Returns true only when both the grid and the contents are free of errors. The two are read
// independently, so a broken grid does not hide problems in the contents.
bool ParseLayer(JsonObject& layer, int width, int height, const AssetDatabase& database, ParsedLayer& parsed) {
    std::optional<Rows> rows = ReadGridRows(layer);
    bool ok = rows.has_value();
    const std::string gridField = layer.FieldName("grid");
    if (rows && static_cast<int>(rows->size()) != height) {
        layer.Error(gridField, fmt::format("has {} rows, expected {} (the part's height)", rows->size(), height));
        ok = false;
    }
    // The loop below indexes rows up to height, so it must not run unless the row count matched.
    if (ok) {
        parsed.types.assign(static_cast<size_t>(width * height), nullptr);
        for (int r = 0; r < height; ++r) {
            const auto& words = (*rows)[static_cast<size_t>(r)];
            if (static_cast<int>(words.size()) != width) {
                layer.Error(fmt::format("{}, row {}", gridField, r),
                            fmt::format("has {} cells, expected {} (the part's width)", words.size(), width));
                ok = false;
                // A row of the wrong length is reported once and its cells stay null; the other
                // rows are still checked.
                continue;
            }
            for (int c = 0; c < width; ++c) {
                const auto cellField = [&] { return fmt::format("{}, {}", gridField, CellName(r, c)); };
                // An unknown code stores null like an empty cell, but also clears ok, so the layer
                // is refused and the null is never taken for a '.'.
                parsed.types[static_cast<size_t>(c + r * width)] =
                    ResolveCode(words[static_cast<size_t>(c)], cellField, layer, database, true, ok);
            }
        }
    }
    // Counted from here because ok already covers the grid's errors, while ReadContents shows its
    // failures only through the count.
    const int errorsBefore = layer.Messages().Errors();
    ReadContents(layer, width, height, database, parsed);
    layer.WarnAboutUnknownFields();
    return ok && layer.Messages().Errors() == errorsBefore;
}

// Boxes and pipes must find their contents where the game reads them; contents nobody reads are
// pointed out, since they are always a slip of the designer.
void CheckContents(const JsonObject& part, const std::vector<ParsedLayer>& layers,
                   const std::vector<GridLevelPartLayer>& stored, int width, int height) {
    // layers and stored must run in parallel and hold at least one layer, since index 0 is read
    // for every cell. Each layer must also have a slot for every cell.
    const size_t cells = static_cast<size_t>(width * height);
    for (size_t k = 0; k < cells; ++k) {
        const int row = static_cast<int>(k) / width, column = static_cast<int>(k) % width;
        // Authored rows count down from the top, while positions count up from the bottom. With
        // height 5, row 0 becomes y 4 and row 4 becomes y 0, so a direction can be added to the
        // position directly.
        const Int2 gridPosition{column, height - 1 - row};
        const auto where = [&] { return CellName(row, column); };  // for messages only
        const GridLevelPartLayer::Groups& base = stored[0].pendingTypeSpawnData[k];
        size_t allGroups = 0;
        // A pipe may take its groups from any layer, so they are summed over all of them; a box
        // looks only at layer 0, which is base.
        for (const auto& layer : stored) allGroups += layer.pendingTypeSpawnData[k].groups.size();

        bool hasBox = false, hasPipe = false;
        for (const ParsedLayer& layer : layers) {
            const GridEntityType* type = layer.types[k];
            if (type == nullptr) continue;
            const auto cellField = [&] { return fmt::format("{}.grid, {}", layer.field, where()); };
            if (type->IsBox()) {
                hasBox = true;
                // Tests for groups, not characters: an entry whose "groups" holds one empty group
                // passes.
                if (base.groups.empty()) {
                    part.Error(cellField(),
                               fmt::format("box '{}' has no contents; list its characters in {}.contents at {} "
                                           "(a box always reads layer 0)",
                                           type->code, layers[0].field, where()));
                }
            } else if (type->IsPipe()) {
                hasPipe = true;
                if (allGroups == 0) {
                    part.Error(cellField(), fmt::format("pipe '{}' has no contents; list its groups in the contents of "
                                                        "any layer at {}",
                                                        type->code, where()));
                }
                // (0, 0) stands for no direction given, as ReadDirection accepts only a single
                // step. A direction written in another layer does not count here.
                if (base.direction == Int2{0, 0}) {
                    part.Error(cellField(), fmt::format("pipe '{}' has no direction; give one in {}.contents at {}",
                                                        type->code, layers[0].field, where()));
                } else if (!GridMethods::IsValidPosition(gridPosition + base.direction, width, height)) {
                    // Only a warning, so a pipe facing off the board does not stop the part from
                    // loading.
                    part.Warning(cellField(),
                                 fmt::format("pipe '{}' faces off the board and can never release", type->code));
                }
            }
        }

        for (size_t i = 0; i < layers.size(); ++i) {
            for (const ContentEntry& entry : layers[i].contents) {
                // Every entry belongs to exactly one cell, so over the whole outer loop each is
                // judged once.
                if (entry.cellIndex != k) continue;
                if (!hasBox && !hasPipe) {
                    part.Warning(entry.field, fmt::format("never read: no box or pipe stands at {}", where()));
                } else if (!hasPipe) {
                    // For example, a box whose characters are listed in layers[1].contents gets
                    // this warning, and also the error above when layer 0 has no groups for the
                    // cell.
                    if (i != 0) {
                        part.Warning(entry.field, fmt::format("never read: a box takes its contents from {}.contents",
                                                              layers[0].field));
                    } else if (entry.groups.groups.size() > 1) {
                        part.Warning(entry.field, "a box reads only its first group; the others are never read");
                    }
                    if (entry.hasDirection) part.Warning(entry.field, "direction is read only for pipes");
                } else if (entry.hasDirection && i != 0) {
                    part.Warning(
                        entry.field,
                        fmt::format("direction never read: a pipe faces the direction given in {}", layers[0].field));
                }
            }
        }
    }
}

// An explicit palette of codes, or, when absent, every type the layers use in order of appearance.
bool BuildPalette(JsonObject& part, const std::vector<GridLevelPartLayer>& stored, const AssetDatabase& database,
                  std::vector<const GridEntityType*>& palette) {
    // The distinct types standing in the grids, layer by layer in reading order. Types found only
    // inside boxes and pipes are not included.
    TypeList used;
    for (const auto& layer : stored) {
        for (const GridEntityType* type : layer.typeSpawnData) {
            if (type != nullptr && std::find(used.begin(), used.end(), type) == used.end()) used.push_back(type);
        }
    }
    std::vector<std::string> codes;
    // Get is asked first to tell an absent palette, which takes the used types, from a malformed
    // one, which ReadStringList reports and which fails.
    if (part.Get("palette") == nullptr) {
        palette = used;
    } else {
        if (!part.ReadStringList("palette", codes)) return false;
        bool ok = true;
        for (size_t i = 0; i < codes.size(); ++i) {
            const GridEntityType* type = ResolveCode(
                codes[i], [&] { return fmt::format("{}[{}]", part.FieldName("palette"), i); }, part, database, false,
                ok);
            // The list's order and any repeated codes are kept as written.
            if (type != nullptr) palette.push_back(type);
        }
        if (!ok) return false;
        // A type missing from the palette is only warned about, so a designer can leave cells
        // unspawned. An explicit empty list gives a warning for each used type and then the
        // general one below.
        for (const GridEntityType* type : used) {
            if (std::find(palette.begin(), palette.end(), type) == palette.end()) {
                part.Warning(part.FieldName("palette"), fmt::format("type code '{}' is used in the layers but not in "
                                                                    "the palette, so those cells never spawn",
                                                                    type->code));
            }
        }
    }
    if (palette.empty()) part.Warning(part.FieldName("palette"), "the palette is empty: this part spawns nothing");
    return true;
}

// Characters per cell (its layers and its box's contents) and per part stay within the limits.
bool CheckStackSizes(const JsonObject& part, const GridLevelPartData& data) {
    const size_t cells = static_cast<size_t>(data.width) * static_cast<size_t>(data.height);
    const auto& layers = data.levelLayers;
    int reported = 0;
    // Stops after five crowded cells, so one mistake repeated over the board does not flood the
    // messages.
    for (size_t k = 0; k < cells && reported < 5; ++k) {
        size_t stacked = 0;
        for (const GridLevelPartLayer& layer : layers) {
            const GridEntityType* type = layer.typeSpawnData[k];
            if (type == nullptr) continue;
            ++stacked;
            // A box counts as itself plus the first group of layer 0, the only one it reads. A box
            // holding "R G B" with one character in another layer of the same cell makes 1 + 3 + 1
            // = 5.
            if (type->IsBox() && !layers[0].pendingTypeSpawnData[k].groups.empty())
                stacked += layers[0].pendingTypeSpawnData[k].groups[0].entityTypes.size();
        }
        if (stacked > static_cast<size_t>(AssetLimits::kCharactersPerCell)) {
            // At the top of a file the path is empty, and the message would name no field, so
            // "layers" stands in for it.
            part.Error(part.Path().empty() ? "layers" : part.Path(),
                       fmt::format("{}: {} characters stacked, more than the limit of {}",
                                   CellName(static_cast<int>(k) / data.width, static_cast<int>(k) % data.width),
                                   stacked, AssetLimits::kCharactersPerCell));
            ++reported;
        }
    }
    // This total is wider than the stacks above: it takes in all groups of all layers, so pipe
    // contents count here although they are left out of the cell check.
    const size_t total = CountSpawns(data);
    if (total > static_cast<size_t>(AssetLimits::kCharactersPerPart)) {
        part.Error(part.Path().empty() ? "layers" : part.Path(),
                   fmt::format("{} characters and obstacles, more than the limit of {} for a part", total,
                               AssetLimits::kCharactersPerPart));
        ++reported;
    }
    return reported == 0;
}

// True means nothing was wrong, not that a side was given: when the field is absent, side stays
// empty and the result is still true.
bool ReadSide(JsonObject& part, std::string_view key, std::optional<int>& side) {
    int value = 0;
    // ReadInt returns false both for an absent field and for a bad one; only the error count
    // separates the two.
    const int errorsBefore = part.Messages().Errors();
    if (part.ReadInt(key, value)) {
        if (value < 1 || value > kMaxBoardSide) {
            part.Error(part.FieldName(key), fmt::format("{} is not a board size (1 to {})", value, kMaxBoardSide));
            return false;
        }
        side = value;
    }
    return part.Messages().Errors() == errorsBefore;
}

// "tutorialTap": [x, y], a cell of the board as taps name it (x from the left, y from the front).
void ReadTutorialTap(JsonObject& part, int width, int height, std::optional<Int2>& out) {
    const json* tap = part.Get("tutorialTap");
    if (tap == nullptr) return;
    if (!tap->is_array() || tap->size() != 2 || !(*tap)[0].is_number_integer() || !(*tap)[1].is_number_integer()) {
        part.Error(part.FieldName("tutorialTap"), fmt::format("expected a cell [x, y], found {}", tap->dump()));
        return;
    }
    const Int2 cell{(*tap)[0].get<int>(), (*tap)[1].get<int>()};
    if (cell.x < 0 || cell.x >= width || cell.y < 0 || cell.y >= height) {
        part.Error(part.FieldName("tutorialTap"),
                   fmt::format("[{}, {}] is off the {} x {} board", cell.x, cell.y, width, height));
        return;
    }
    out = cell;
}

}  // namespace

std::unique_ptr<GridLevelPartData> ParseGridLevelPart(JsonObject& part, std::string name,
                                                      const AssetDatabase& database) {
    // The JsonObject constructor has already reported this, so nothing is added here.
    if (!part.IsObject()) return nullptr;
    AssetMessages& messages = part.Messages();
    // The messages may be shared with other parts of the same file, so an earlier part's errors
    // must not make this one fail.
    const int errorsBefore = messages.Errors();
    auto data = std::make_unique<GridLevelPartData>(std::move(name));

    // These fields are optional and their results are ignored: an absent one keeps the class's
    // value, and a bad one raises the error count tested at the end.
    part.ReadInt("seed", data->seed);
    part.ReadString("tutorialPrefab", data->tutorialPrefab);
    part.ReadString("tutorialHint", data->tutorialHint);
    part.ReadInt("stackBigPercentage", data->stackBigPercentage);
    part.ReadInt("stackMediumPercentage", data->stackMediumPercentage);
    part.ReadInt("stackSmallPercentage", data->stackSmallPercentage);

    std::optional<int> width, height;
    bool sizeOk = ReadSide(part, "width", width);
    // Called before "&& sizeOk" so that a bad height is reported even when the width was bad too.
    sizeOk = ReadSide(part, "height", height) && sizeOk;

    const json* layers = part.Get("layers", true);
    if (layers != nullptr && !layers->is_array()) {
        part.Error(part.FieldName("layers"), fmt::format("expected a list of layers, found {}", JsonTypeName(*layers)));
        // From here on a malformed list is treated like a missing one, which keeps the code below
        // from indexing something that is not a list.
        layers = nullptr;
    }
    // An unstated size is the size of layer 0's grid (the class's 5 x 5 without layers).
    if (!width || !height) {
        const std::optional<Int2> peeked = PeekGridSize(layers);
        if (!width) width = peeked ? peeked->x : data->width;
        if (!height) height = peeked ? peeked->y : data->height;
        // A stated side has already passed this range, so a failure here can only come from the
        // size of the grid.
        for (auto [side, key] : {std::pair{*width, "width"}, std::pair{*height, "height"}}) {
            if (side < 1 || side > kMaxBoardSide) {
                part.Error(
                    part.FieldName("layers[0].grid"),
                    fmt::format("gives a {} of {}, which is not a board size (1 to {})", key, side, kMaxBoardSide));
                sizeOk = false;
            }
        }
    }
    // Both sides hold a value by now: each was either read or filled in above.
    data->width = *width;
    data->height = *height;
    // sizeOk is tested first, so the product is formed only from sides already known to be at most
    // kMaxBoardSide. A size taken from a huge grid is never multiplied.
    if (sizeOk && data->width * data->height > AssetLimits::kBoardCells) {
        part.Error(part.FieldName("width"),
                   fmt::format("a board of {} x {} has {} cells, more than the limit of {}", data->width, data->height,
                               data->width * data->height, AssetLimits::kBoardCells));
        sizeOk = false;
    }
    // Too many layers clear sizeOk as well, so none of them is parsed.
    if (layers != nullptr && layers->size() > static_cast<size_t>(AssetLimits::kLayers)) {
        part.Error(part.FieldName("layers"),
                   fmt::format("{} layers, more than the limit of {}", layers->size(), AssetLimits::kLayers));
        sizeOk = false;
    }

    std::vector<ParsedLayer> parsedLayers;
    // Stays true for an empty list of layers, which is accepted and gives a part without layers.
    bool layersOk = sizeOk && layers != nullptr;
    if (layers != nullptr && sizeOk) {
        for (size_t i = 0; i < layers->size(); ++i) {
            JsonObject layer((*layers)[i], part.File(), fmt::format("{}[{}]", part.FieldName("layers"), i), messages);
            ParsedLayer parsed;
            parsed.field = layer.Path();
            if (!layer.IsObject() || !ParseLayer(layer, data->width, data->height, database, parsed)) {
                layersOk = false;
                // The other layers are still parsed for their messages. Skipping one shifts the
                // positions in parsedLayers, which is why they are used only while layersOk holds.
                continue;
            }
            parsedLayers.push_back(std::move(parsed));
        }
    }

    if (layersOk) {
        const size_t cells = static_cast<size_t>(data->width * data->height);
        for (const ParsedLayer& parsed : parsedLayers) {
            GridLevelPartLayer stored;
            stored.typeSpawnData = parsed.types;
            // Every cell gets a slot, empty unless an entry fills it, so the checks can index any
            // cell of any layer without testing for it.
            stored.pendingTypeSpawnData.assign(cells, GridLevelPartLayer::Groups{});
            for (const ContentEntry& entry : parsed.contents)
                stored.pendingTypeSpawnData[entry.cellIndex] = entry.groups;
            data->levelLayers.push_back(std::move(stored));
        }
        // CheckContents reads layer 0 for every cell, so it must not be called without layers. Its
        // errors are caught by the final count.
        if (!parsedLayers.empty()) CheckContents(part, parsedLayers, data->levelLayers, data->width, data->height);
        // The palette is built only when the stacks are within limits, and the board check needs
        // both. No result is taken from that check, so it can reject the part only through the
        // messages.
        if (CheckStackSizes(part, *data) &&
            BuildPalette(part, data->levelLayers, database, data->gridEntityTypeArray)) {
            // Only types in the palette spawn on the board; boxes and pipes hand out any type.
            const auto& palette = data->gridEntityTypeArray;
            // Uses the database's own role function when one is set and the default otherwise. The
            // conditional yields a temporary, which the const reference keeps alive for the call
            // below.
            const EntityRoleOf& roleOf =
                database.entityRoleOf ? database.entityRoleOf : EntityRoleOf(DefaultEntityRole);
            CheckBoardCanEnd(part, *data, [&](const GridEntityType& type, bool onBoard) {
                // A type left out of the palette never spawns from the grid, so there it plays no
                // role. The same type inside a box or pipe still keeps its role.
                if (onBoard && std::find(palette.begin(), palette.end(), &type) == palette.end())
                    return EntityRole::None;
                return roleOf(type);
            });
        }
    } else {
        part.Get("palette");  // known field; not checked while the layers are broken
    }

    // Read even when the layers are broken, so its problems show up in the same run. It must come
    // after the size is settled, because the cell is checked against it.
    ReadTutorialTap(part, data->width, data->height, data->tutorialTap);

    part.WarnAboutUnknownFields();
    // The one decision for the whole part: any error since the start, in the fields, layers or
    // checks, drops the data. Warnings, including those about unknown fields, do not.
    if (messages.Errors() != errorsBefore) return nullptr;
    return data;
}

// Counts each occupied cell of each layer and each character in every group, whether or not a box
// or pipe reads it. A layer with R, an empty cell and a box holding "R G B" gives 2 + 3 = 5.
size_t CountSpawns(const GridLevelPartData& part) {
    size_t total = 0;
    for (const GridLevelPartLayer& layer : part.levelLayers) {
        for (const GridEntityType* type : layer.typeSpawnData) total += type != nullptr;
        for (const auto& cell : layer.pendingTypeSpawnData)
            for (const auto& group : cell.groups) total += group.entityTypes.size();
    }
    return total;
}

}  // namespace _LMR
