#pragma once

#include <string>

// The map store's calls into the popup and the sounds, one line each. The
// running game's answer is BvGameStoreLinks, which every store starts with;
// tests put a recording holder (or this one, to keep a store quiet) in its
// place. As it stands, each does what it does without a popup or sounds:
// nothing.
class BvStoreLinks {
public:
    BvStoreLinks() = default;
    BvStoreLinks(const BvStoreLinks&) = delete;
    BvStoreLinks& operator=(const BvStoreLinks&) = delete;
    virtual ~BvStoreLinks() = default;

    // A notice: a popup of kind 1.
    virtual void ShowNotice(const std::string& /*message*/, const std::string& /*title*/) {}
    // A sound played once.
    virtual void PlaySound(const std::string& /*name*/, float /*volume*/) {}
};
