#pragma once

class BvCoordinator;
class BvGameLinks;

// The locator of the running game: C() reaches the one coordinator (for the
// top floor and the tests), Game() the game as every floor below it may see
// it, for the few services every screen reads; everything else is handed the
// game by its maker.
class KaAppCommander {
public:
    // Halts when no coordinator is published.
    static BvCoordinator* C();
    // The published coordinator or none, for code that also runs without the
    // game.
    static BvCoordinator* Published();
    // The running game as the floors below the coordinator see it; halts
    // like C() when none is published.
    static BvGameLinks* Game();

    // The coordinator publishes itself, with itself as the links, first thing
    // in its initialisation; tests publish a bare one.
    static void Publish(BvCoordinator* coordinator, BvGameLinks* links);
    // Unpublishes the coordinator if it is the published one.
    static void Withdraw(const BvCoordinator* coordinator);
};
