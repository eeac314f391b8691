/*
 * Groups items into batches of indices that share picture and lookupFree, such that drawing batch
 * by batch keeps overlapping items in their given order.
 */
#include "Environment/BvDrawBatches.h"

#include <algorithm>

std::vector<std::vector<size_t>> BatchInOrder(const std::vector<BvBatchItem>& items)
{
    std::vector<std::vector<size_t>> batches;
    for (size_t i = 0; i < items.size(); ++i) {
        const BvBatchItem& item = items[i];
        const auto joins = [&](const std::vector<size_t>& batch) {
            const BvBatchItem& first = items[batch.front()];
            return first.picture == item.picture && first.lookupFree == item.lookupFree;
        };
        const auto overlaps = [&](const std::vector<size_t>& batch) {
            return std::any_of(batch.begin(), batch.end(),
                               [&](size_t other) { return items[other].bounds.Overlaps(item.bounds); });
        };
        // Searches back from the newest batch. With pictures A, B, A, the last item joins batch 0
        // if it misses B; if it overlaps B, the search stops there and it opens batch 2.
        auto batch = batches.rbegin();
        while (batch != batches.rend() && !joins(*batch) && !overlaps(*batch)) {
            ++batch;
        }
        if (batch != batches.rend() && joins(*batch)) {
            batch->push_back(i);
        } else {
            batches.push_back({i});
        }
    }
    return batches;
}
