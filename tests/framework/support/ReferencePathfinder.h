/*
 * Searches a width by height board for a four-direction path and hands back its cells from start
 * to end. FindPath resets the nodes, moves them from an open to a closed list, lowest fCost first,
 * and lets CalculatePath walk the cameFromNode links back. The order in which neighbours are tried
 * is part of the result: GetNeighbourList puts the direction of travel first and FindPath charges
 * later neighbours more, so reordering a list can change the path. Walkability set through
 * SetWalkable persists between searches, while the links are cleared at the start of each one.
 */
#pragma once
// A plain, line-by-line version of the board's four-direction A*: ordered lists searched
// linearly, every node reset before each search, a fresh neighbour list per expansion. It is
// slow on purpose and easy to check by reading; tests and benchmarks hold the production
// pathfinder against it.
#include <algorithm>
#include <cstdlib>
#include <optional>
#include <vector>

#include "engine/core/Math.h"

namespace reference {

class ReferencePathfinder {
public:
    static constexpr int MOVE_STRAIGHT_COST = 1;
    static constexpr int MOVE_DIAGONAL_COST = 2;

    struct Node {
        int x = 0, y = 0;
        int gCost = 0, hCost = 0, fCost = 0;
        bool isWalkable = true;
        Node* cameFromNode = nullptr;
        void CalculateFCost() { fCost = gCost + hCost; }
    };

    ReferencePathfinder(int width, int height) : _width(width), _height(height) {
        _nodes.resize(static_cast<size_t>(width * height));
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                Node& n = _nodes[static_cast<size_t>(x + y * width)];
                n.x = x;
                n.y = y;
            }
    }

    int Width() const { return _width; }
    int Height() const { return _height; }

    Node* GetNode(int x, int y) {
        if (x < 0 || y < 0 || x >= _width || y >= _height) return nullptr;
        return &_nodes[static_cast<size_t>(x + y * _width)];
    }

    // The cell must lie on the board, because GetNode's answer is used here without a test for
    // null.
    void SetWalkable(int x, int y, bool walkable) { GetNode(x, y)->isWalkable = walkable; }

    // Positions from start to end inclusive, or nothing.
    std::optional<std::vector<engine::Int2>> FindPath(int startX, int startY, int endX, int endY) {
        Node* startNode = GetNode(startX, startY);
        Node* endNode = GetNode(endX, endY);
        if (!startNode || !endNode) return std::nullopt;

        std::vector<Node*> openList{startNode};
        std::vector<Node*> closedList;

        for (Node& node : _nodes) {
            // Stands for a cost not yet known, so the first route to a node is taken. An hCost
            // left by an earlier search may enter fCost here, but a node gets fresh values before
            // it joins the open list.
            node.gCost = 99999999;
            node.CalculateFCost();
            node.cameFromNode = nullptr;
        }

        startNode->gCost = 0;
        startNode->hCost = CalculateDistanceCost(*startNode, *endNode);
        startNode->CalculateFCost();

        while (!openList.empty()) {
            Node* currentNode = GetLowestFCostNode(openList);
            // The end is accepted when it is picked, not when it is first reached. Start equal to
            // end gives a path of one cell.
            if (currentNode == endNode) return CalculatePath(endNode);

            openList.erase(std::find(openList.begin(), openList.end(), currentNode));
            closedList.push_back(currentNode);

            int k = 0;
            for (Node* neighbourNode : GetNeighbourList(*currentNode)) {
                if (Contains(closedList, neighbourNode)) continue;
                if (!neighbourNode->isWalkable) {
                    closedList.push_back(neighbourNode);
                    continue;
                }
                // k makes each further neighbour one dearer: from a gCost of 5, three open
                // neighbours are offered 6, 7 and 8. Closed and blocked cells do not raise k,
                // since their continue skips the increment.
                int tentativeGCost = currentNode->gCost + CalculateDistanceCost(*currentNode, *neighbourNode) + k;
                if (tentativeGCost < neighbourNode->gCost) {
                    neighbourNode->cameFromNode = currentNode;
                    neighbourNode->gCost = tentativeGCost;
                    neighbourNode->hCost = CalculateDistanceCost(*neighbourNode, *endNode);
                    neighbourNode->CalculateFCost();
                    if (!Contains(openList, neighbourNode)) openList.push_back(neighbourNode);
                }
                k++;
            }
        }
        return std::nullopt;
    }

private:
    // Up 0, Right 1, Down 2, Left 3.
    static engine::Int2 Offset(int direction) {
        switch (direction) {
            case 0:
                return {0, 1};
            case 1:
                return {1, 0};
            case 2:
                return {0, -1};
            default:
                return {-1, 0};
        }
    }
    // Tested in the order Up, Right, Left, Down.
    static int ToDirection(engine::Int2 v) {
        if (v == engine::Int2(0, 1)) return 0;
        if (v == engine::Int2(1, 0)) return 1;
        if (v == engine::Int2(-1, 0)) return 3;
        return 2;
    }

    static bool Contains(const std::vector<Node*>& list, const Node* node) {
        return std::find(list.begin(), list.end(), node) != list.end();
    }

    std::vector<Node*> GetNeighbourList(const Node& currentNode) {
        std::vector<Node*> neighbourList;
        const int half = _width / 2;
        const int x = currentNode.x;
        std::vector<int> directions;
        // In a width of 5, half is 2: column 2 is the middle, 0 and 1 are left, 3 and 4 right. An
        // even width has no middle column.
        if (_width % 2 == 1 && x == half) directions = {2, 1, 3, 0};  // Down, Right, Left, Up
        else if (x < half) directions = {3, 2, 1, 0};                 // Left, Down, Right, Up
        else directions = {1, 2, 3, 0};                               // Right, Down, Left, Up

        if (currentNode.cameFromNode) {
            engine::Int2 step(currentNode.x - currentNode.cameFromNode->x, currentNode.y - currentNode.cameFromNode->y);
            int last = ToDirection(step);
            // Going straight on comes first and so escapes the surcharge k: {3, 2, 1, 0} after a
            // step up (0) becomes {0, 3, 2, 1}. The erase relies on the list holding all four
            // directions.
            directions.erase(std::find(directions.begin(), directions.end(), last));
            directions.insert(directions.begin(), last);
        }

        for (int d : directions) TryAddNeighbour(engine::Int2(currentNode.x, currentNode.y), d, neighbourList);
        return neighbourList;
    }

    void TryAddNeighbour(engine::Int2 position, int direction, std::vector<Node*>& neighbourList) {
        engine::Int2 p = position + Offset(direction);
        if (Node* n = GetNode(p.x, p.y)) neighbourList.push_back(n);
    }

    static std::vector<engine::Int2> CalculatePath(Node* endNode) {
        std::vector<engine::Int2> path;
        for (Node* n = endNode; n; n = n->cameFromNode) path.push_back({n->x, n->y});
        std::reverse(path.begin(), path.end());
        return path;
    }

    static int CalculateDistanceCost(const Node& a, const Node& b) {
        int xDistance = std::abs(a.x - b.x);
        int yDistance = std::abs(a.y - b.y);
        int remaining = std::abs(xDistance - yDistance);
        // This equals the sum of both distances: for 3 and 1 it gives 2 * 1 + 1 * 2 = 4.
        return MOVE_DIAGONAL_COST * std::min(xDistance, yDistance) + MOVE_STRAIGHT_COST * remaining;
    }

    static Node* GetLowestFCostNode(const std::vector<Node*>& pathNodeList) {
        // The list must not be empty. On a tie the strict comparison below keeps the earliest
        // entry.
        Node* lowest = pathNodeList[0];
        for (size_t i = 1; i < pathNodeList.size(); ++i)
            if (pathNodeList[i]->fCost < lowest->fCost) lowest = pathNodeList[i];
        return lowest;
    }

    int _width;
    int _height;
    // Sized once in the constructor; the lists and cameFromNode hold pointers into it, so a resize
    // during a search would leave them dangling.
    std::vector<Node> _nodes;
};

}  // namespace reference
