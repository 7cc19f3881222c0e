#pragma once

#include "framework/entity.h"
#include <boost/shared_ptr.hpp>
#include <map>
#include <string>

// The level alphabet: character set -> maker of the class that decodes it.
template <class T> class generic_factory : public factory
{
public:
    C_Entity* make_me(int x, int y, char c, C_Board* board) override { return new T(x, y, c, board); }
};

template <class T> class register_factory
{
public:
    // T needs a static getChars and a constructor taking (x, y, c, board); the factory is owned
    // through the shared pointer.
    register_factory() { C_Entity::register_me(T::getChars(), boost::shared_ptr<factory>(new generic_factory<T>())); }
};

// The registry: character set -> maker, in ascending order of the sets. It is
// filled before main from the list of kinds and read-only afterwards, but for
// tests that list a piece of their own for a while (add, then remove).
class FactorySingleton
{
public:
    typedef std::map<std::string, boost::shared_ptr<factory> > Registry;
    static const Registry& get();
    // An existing set keeps its maker: the first registration wins.
    static void add(const std::string& chars, boost::shared_ptr<factory> f);
    static void remove(const std::string& chars);

    // The maker of a level character, null for none: one look into a table of
    // the 256 characters, kept in step with the registry by add and remove.
    static factory* lookup(char c);
    // The same answer the long way: the first set in ascending order that holds c.
    static factory* walk(char c);
};
