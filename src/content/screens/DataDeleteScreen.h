#pragma once

namespace game
{

class DataDeleteConfirmation;

namespace screens
{

// "Delete all progress?" with "ConfirmButton" and "DenyButton", hidden until opened.
DataDeleteConfirmation* BuildDataDeleteScreen(int sortOrder);

} // namespace screens
} // namespace game
