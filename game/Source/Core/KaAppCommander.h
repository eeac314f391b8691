#pragma once

class BvCoordinator;

// Base of the game's managers, screens and entities: C() reaches the one
// coordinator from anywhere.
class KaAppCommander {
public:
    // Halts when no coordinator is published.
    static BvCoordinator* C();
    // The published coordinator or none, for code that also runs without the
    // game (a map store in a tool or a test).
    static BvCoordinator* Published();

    // The coordinator publishes itself first thing in its initialisation;
    // tests publish a bare one.
    static void Publish(BvCoordinator* coordinator);
    // Unpublishes the coordinator if it is the published one.
    static void Withdraw(const BvCoordinator* coordinator);
};
