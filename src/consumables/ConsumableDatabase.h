#pragma once
#include "consumables/ConsumableType.h"

#include <map>
#include <memory>
#include <vector>

namespace game
{

class Consumable;

// The power-up catalog: one template per kind, looked up by kind once loaded.
class ConsumableDatabase
{
public:
    std::vector<Consumable*> consumbales; // template components, one per kind

    // Builds the kind map once; a later call changes nothing.
    void Load();
    static Consumable* GetConsumbale(ConsumableType type);
    static void ResetForTests();

private:
    static std::unique_ptr<std::map<ConsumableType, Consumable*>> _consumablesDict;
};

} // namespace game
