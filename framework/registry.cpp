#include "framework/registry.h"
#include "entities/entities.h"

#include <array>

namespace
{
struct Alphabet
{
    FactorySingleton::Registry registry;
    std::array<factory*, 256> table{};

    void rebuild()
    {
        for (int c = 0; c < 256; c++)
            table[c] = FactorySingleton::walk(static_cast<char>(c));
    }
};

Alphabet& alphabet()
{
    static Alphabet a;
    return a;
}
} // namespace

const FactorySingleton::Registry& FactorySingleton::get()
{
    return alphabet().registry;
}

void FactorySingleton::add(const std::string& chars, boost::shared_ptr<factory> f)
{
    if (alphabet().registry.insert(std::make_pair(chars, f)).second)
        alphabet().rebuild();
}

void FactorySingleton::remove(const std::string& chars)
{
    if (alphabet().registry.erase(chars) > 0)
        alphabet().rebuild();
}

factory* FactorySingleton::lookup(char c)
{
    return alphabet().table[static_cast<unsigned char>(c)];
}

factory* FactorySingleton::walk(char c)
{
    for (const auto& entry : alphabet().registry)
        if (entry.first.find(c) != std::string::npos)
            return entry.second.get();
    return nullptr;
}

void C_Entity::register_me(std::string chars, boost::shared_ptr<factory> f)
{
    FactorySingleton::add(chars, f);
}

C_Entity* C_Entity::create(int x, int y, char c, C_Board* board)
{
    factory* f = FactorySingleton::lookup(c);
    return f != nullptr ? f->make_me(x, y, c, board) : nullptr;
}

// The level alphabet, filled before main runs from the list of kinds: every kind
// that level files name. The others (the fireball, made by turrets, and the
// drawbridge, made by its sea cell) have no entry.
namespace
{
template <KindAlphabet alphabet, class T> void registerKind()
{
    if constexpr (alphabet == KIND_ALPHABET)
        register_factory<T>();
}

struct AlphabetRegistration
{
    AlphabetRegistration()
    {
#define MIRVOK_KIND_REGISTRATION(id, enumerator, cls, version, alphabet, turn) registerKind<KIND_##alphabet, cls>();
        MIRVOK_KINDS(MIRVOK_KIND_REGISTRATION)
#undef MIRVOK_KIND_REGISTRATION
    }
} alphabetRegistration;
} // namespace
