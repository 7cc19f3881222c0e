/*
 * Supplies the templates that let a class join the level alphabet by defining one static object.
 */
#ifndef FRAMEWORK_REGISTRY_H
#define FRAMEWORK_REGISTRY_H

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

class FactorySingleton
{
public:
    typedef std::map<std::string, boost::shared_ptr<factory> > Registry;
    static Registry& get();
};

#endif
