# One static library per layer, each linked before the layers it may call
# (the arrows of scripts/check_layers.sh), so a call backwards fails to link.
# base, platform, assets and the engine have their own CMakeLists.
qd_layer(qd_rules    rules    qd_engine)
qd_layer(qd_effects  effects  qd_gfx qd_rules)
qd_layer(qd_weapons  weapons  qd_effects)
qd_layer(qd_city     city     qd_effects)
qd_layer(qd_player   player   qd_city qd_weapons)
qd_layer(qd_forces   forces   qd_player)
qd_layer(qd_ui       ui       qd_gfx qd_rules)
qd_layer(qd_missions missions qd_forces qd_ui)
qd_layer(qd_menus    menus    qd_ui qd_player qd_effects)
qd_layer(qd_run      run      qd_missions qd_menus)
