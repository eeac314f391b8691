/*
 * Defines the one shared copy of each table, empty until filled.
 */
#include "Core/BvCharacterTables.h"

BvImageTable PlayerImageTable;
BvTextureTable PlayerTextureTable;
BvImageTable EnemyImageTable;
BvTextureTable EnemyTextureTable;
