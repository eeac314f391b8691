/*
 * Setters overwrite an earlier value; getters read through operator[], so they cannot be const,
 * and HasInt or HasString then finds the key.
 */
#include "App/KeRegistry.h"

#include <utility>

void KeRegistry::SetInt(std::string key, int32_t value)
{
    m_integers[std::move(key)] = value;
}

void KeRegistry::SetString(std::string key, std::string value)
{
    m_strings[std::move(key)] = std::move(value);
}

int32_t KeRegistry::GetInt(std::string key)
{
    return m_integers[std::move(key)];
}

std::string KeRegistry::GetString(std::string key)
{
    return m_strings[std::move(key)];
}
