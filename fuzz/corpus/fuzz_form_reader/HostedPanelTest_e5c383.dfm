object PanelSource: TPanelSource
  Caption = 'Source'
  ClientHeight = 100
  ClientWidth = 200
  object Panel1: TPanel
    Left = 0
    Top = 0
    Width = 120
    Height = 60
    Caption = 'Borrowed'
    object Note: TLabel
      Left = 4
      Top = 4
      Caption = 'inside'
    end
  end
  object Panel2: TPanel
    Left = 0
    Top = 60
    Width = 120
    Height = 40
  end
  object Note2: TLabel
    Left = 130
    Top = 4
    Caption = 'not a panel'
  end
end
