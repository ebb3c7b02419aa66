/*
 * Fills one static map from power-up kind to template out of a component's list, so a lookup needs
 * no instance. Until Load has run, and again after a reset, every lookup returns null.
 */
#include "consumables/ConsumableDatabase.h"

#include "consumables/Consumable.h"
#include "platform/core/StaticReset.h"

namespace game
{

std::unique_ptr<std::map<ConsumableType, Consumable*>> ConsumableDatabase::_consumablesDict;

namespace
{
platform::StaticReset s_Reset([] { ConsumableDatabase::ResetForTests(); });
}

void ConsumableDatabase::ResetForTests() { _consumablesDict.reset(); }

void ConsumableDatabase::Load()
{
    if (_consumablesDict)
        return;
    // The map itself marks the catalog as loaded, so even an empty list is read only once.
    _consumablesDict = std::make_unique<std::map<ConsumableType, Consumable*>>();
    // Empty slots are skipped, and of two templates with one kind the later wins.
    for (Consumable* consumable : consumbales)
        if (consumable)
            (*_consumablesDict)[consumable->GetConsumableType()] = consumable;
}

Consumable* ConsumableDatabase::GetConsumbale(ConsumableType type)
{
    if (!_consumablesDict)
        return nullptr;
    auto it = _consumablesDict->find(type);
    return it == _consumablesDict->end() ? nullptr : it->second;
}

} // namespace game
