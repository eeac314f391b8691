#pragma once

#include "Environment/BvFootprint.h"

#include <cstddef>
#include <vector>

// A thing to draw: the picture and the kind of program it is drawn with, and
// where it may cover samples.
struct BvBatchItem {
    const void* picture = nullptr;
    bool lookupFree = false;
    BvPixelBounds bounds;
};

// The items, given in the order they are drawn, as draws of one picture and
// one kind of program each (the items' indices, in their order). An item
// joins the last draw of its kind unless an item of a draw after that one
// overlaps it: items that do not overlap give the same pixels in either
// order, whatever their blending and depth.
std::vector<std::vector<size_t>> BatchInOrder(const std::vector<BvBatchItem>& items);
