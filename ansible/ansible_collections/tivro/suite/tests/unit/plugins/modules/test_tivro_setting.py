# -*- coding: utf-8 -*-
# Copyright: tivroset developers
# GNU General Public License v3.0+ (see https://www.gnu.org/licenses/gpl-3.0.txt)
"""The modules' decisions against a stand-in for tivro-dat that keeps the
values as tivro-dat stores them (switches lower-cased, numbers whole)."""

from __future__ import absolute_import, division, print_function

__metaclass__ = type

import json

import pytest

from ansible.module_utils import basic
from ansible.module_utils.common.text.converters import to_bytes

from ansible_collections.tivro.suite.plugins.modules import tivro_setting, tivro_setting_info


class ExitJson(Exception):
    pass


class FailJson(Exception):
    pass


def exit_json(self, **result):
    result.setdefault('changed', False)
    raise ExitJson(result)


def fail_json(self, **result):
    result['failed'] = True
    raise FailJson(result)


class FakeTivroDat(object):
    """tivro-dat set --dry-run --json, set and show --json on values in memory."""

    def __init__(self):
        self.values = {'scannerName': 'SCAN', 'soundSwitch': 'ton=an', 'keptNumber1': 1}
        self.writes = 0
        self.refuse = None
        self.store_differently = False

    @staticmethod
    def stored(name, value):
        if name == 'soundSwitch':
            return value.lower()
        if name == 'keptNumber1':
            return int(float(value))
        return value

    def __call__(self, module, command, **kwargs):
        arguments = command[1:]
        if arguments[0] == 'show':
            fields = [dict(name=name, value=value) for name, value in self.values.items()]
            return 0, json.dumps(dict(formatVersion=1, fields=fields)), ''
        dry = '--dry-run' in arguments
        assignments = [a for a in arguments if '=' in a]
        if self.refuse and any(a.startswith(self.refuse + '=') for a in assignments):
            return 2, '', 'tivro-dat: %s: "x" refused: not a number; the file is left as it was\n' % self.refuse
        fields = []
        after = dict(self.values)
        for assignment in assignments:
            name, value = assignment.split('=', 1)
            after[name] = self.stored(name, value)
            fields.append(dict(name=name, before=self.values.get(name), after=after[name],
                               changed=self.values.get(name) != after[name]))
        if not dry:
            self.writes += 1
            self.values = after
            if self.store_differently:
                self.values['scannerName'] = 'OTHER'
        report = dict(formatVersion=1, file=arguments[-len(assignments) - 1], created=False,
                      changed=any(f['changed'] for f in fields), written=not dry, fields=fields)
        return 0, json.dumps(report), ''


@pytest.fixture
def tivro_dat(monkeypatch, tmp_path):
    fake = FakeTivroDat()
    monkeypatch.setattr(basic.AnsibleModule, 'exit_json', exit_json)
    monkeypatch.setattr(basic.AnsibleModule, 'fail_json', fail_json)
    monkeypatch.setattr(basic.AnsibleModule, 'run_command',
                        lambda module, command, **kwargs: fake(module, command, **kwargs))
    data = tmp_path / 'tivro.dat'
    data.write_bytes(b'stand-in\r\n')
    fake.path = str(data)
    return fake


def run(module, arguments, check=False, diff=False):
    arguments = dict(arguments, executable='/nowhere/tivro-dat', _ansible_check_mode=check,
                     _ansible_diff=diff)
    basic._ANSIBLE_ARGS = to_bytes(json.dumps({'ANSIBLE_MODULE_ARGS': arguments}))
    with pytest.raises((ExitJson, FailJson)) as ended:
        module.main()
    return ended.value.args[0]


def test_a_change_is_made_once_and_a_second_run_changes_nothing(tivro_dat):
    task = dict(path=tivro_dat.path, settings=dict(scannerName='F-PROT', soundSwitch='TON=AN'))
    first = run(tivro_setting, task)
    assert first['changed'] is True
    assert first['changed_fields'] == ['scannerName']
    assert first['after'] == dict(scannerName='F-PROT', soundSwitch='ton=an')
    second = run(tivro_setting, task)
    assert second['changed'] is False
    assert tivro_dat.writes == 1


def test_check_mode_reports_the_change_and_writes_nothing(tivro_dat):
    result = run(tivro_setting, dict(path=tivro_dat.path, settings=dict(keptNumber1=7)),
                 check=True, diff=True)
    assert result['changed'] is True
    assert result['diff']['before'] == 'keptNumber1 = 1\n'
    assert result['diff']['after'] == 'keptNumber1 = 7\n'
    assert tivro_dat.writes == 0


def test_a_refused_value_fails_with_the_message_of_tivro_dat(tivro_dat):
    tivro_dat.refuse = 'keptNumber1'
    result = run(tivro_setting, dict(path=tivro_dat.path, settings=dict(keptNumber1='x')))
    assert result['failed'] is True
    assert 'refused' in result['msg']
    assert tivro_dat.writes == 0


def test_what_the_file_gives_back_is_what_is_reported(tivro_dat):
    tivro_dat.store_differently = True
    result = run(tivro_setting, dict(path=tivro_dat.path, settings=dict(scannerName='F-PROT')))
    assert result['failed'] is True
    assert result['after'] == dict(scannerName='OTHER')


def test_a_missing_file_fails_unless_created(tivro_dat):
    result = run(tivro_setting, dict(path=tivro_dat.path + '.none', settings=dict(keptNumber1=2)))
    assert result['failed'] is True
    assert 'does not exist' in result['msg']


def test_the_info_module_returns_every_field_by_name(tivro_dat):
    result = run(tivro_setting_info, dict(path=tivro_dat.path))
    assert result['changed'] is False
    assert result['settings']['scannerName'] == 'SCAN'
